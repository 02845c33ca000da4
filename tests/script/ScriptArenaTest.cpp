// A loaded script keeps its names, values and fragment arrays in one arena;
// what was taken out of it must stay whole after the script is cleared,
// reloaded or gone (the sanitizer build catches any use of freed storage).
#include "script/Script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace KOLVO;

namespace {

const char kText[] = "[Menu]\n"
                     "Class = ButtonControl\n"
                     "OnMessage = Clicked(Message(Menu(Show), (Done))), \"quoted, text\"\n"
                     "Text = Title /* a comment */ (M.loc())\n";

std::string Written(const BasicArray<Fragment>& fragments)
{
    String text;
    WriteFragments(fragments, text);
    return text.ToUtf8();
}

} // namespace

TEST(ScriptArena, WhatWasTakenOutOutlivesTheScript)
{
    auto script = std::make_unique<Script>();
    ASSERT_TRUE(script->LoadFromMemory(kText, sizeof kText - 1, true));
    Script::Section* section = script->FindSection(String(u"menu"));
    ASSERT_TRUE(section);
    String name = section->name;
    String value = section->FindKey(String(u"OnMessage"))->value;
    BasicArray<Fragment>* parsed = nullptr;
    ASSERT_TRUE(script->GetKey(String(u"Menu"), String(u"OnMessage"), parsed));
    BasicArray<Fragment> copied = *parsed;
    BasicArray<Fragment> moved = std::move(*parsed);
    ASSERT_TRUE(script->GetKey(String(u"Menu"), String(u"Text"), parsed));
    Fragment child = (*parsed)[0].Children()[0];
    const std::string expected = "Clicked(Message(Menu(Show),(Done))),\"quoted, text\"";

    // A second load clears the first; then the script goes.
    ASSERT_TRUE(script->LoadFromMemory("[Other]\nKey = 1\n", 16, true));
    script.reset();

    EXPECT_EQ(name.ToUtf8(), "Menu");
    EXPECT_EQ(value.ToUtf8(), "Clicked(Message(Menu(Show), (Done))), \"quoted, text\"");
    EXPECT_EQ(Written(copied), expected);
    EXPECT_EQ(Written(moved), expected);
    EXPECT_EQ(child.TextString().ToUtf8(), "M.loc");
    // Taken-out texts change as copies of their own.
    String changed = value;
    changed.Append(u"!");
    changed.MutableText()[0] = u'c';
    EXPECT_EQ(changed.ToUtf8().substr(0, 8), "clicked(");
    EXPECT_EQ(value.ToUtf8().substr(0, 8), "Clicked(");
}

TEST(ScriptArena, KeysAddedAfterLoadingAndLazyParsing)
{
    Script script;
    ASSERT_TRUE(script.LoadFromMemory(kText, sizeof kText - 1, false));
    Script::Section* added = script.AddSection(String(u"Added"));
    ASSERT_TRUE(added);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(added->AddKey(String(u"Key"), String(u"Value(") + String::FromUtf8(std::to_string(i)) + u")"));
    BasicArray<Fragment>* parsed = nullptr;
    ASSERT_TRUE(script.GetKey(String(u"Added"), String(u"Key"), parsed));
    EXPECT_EQ(Written(*parsed), "Value(0)");
    ASSERT_TRUE(script.GetKey(String(u"Menu"), String(u"Text"), parsed));
    EXPECT_EQ(Written(*parsed), "Title(M.loc())");
    EXPECT_EQ(added->FindKeys(String(u"key")).second - added->FindKeys(String(u"key")).first, 20);
    EXPECT_EQ(script.AddSection(String(u"ADDED")), nullptr);
}

TEST(ScriptArena, LookupsOfAValueThatFailsToParseDoNotGrowTheArena)
{
    // Settings files are parsed key by key when read; a bad value fails each
    // lookup, after the lists before the error were made.
    Script script;
    ASSERT_TRUE(script.LoadFromText(String(u"[S]\nb = A(B(C)), D(E), bad\\q\nc = F(G)\n"), false));
    BasicArray<Fragment>* parsed = nullptr;
    EXPECT_FALSE(script.GetKey(String(u"S"), String(u"b"), parsed));
    ASSERT_TRUE(script.GetKey(String(u"S"), String(u"c"), parsed));
    const size_t reserved = script.Arena().Reserved();
    for (int i = 0; i < 20000; ++i)
        ASSERT_FALSE(script.GetKey(String(u"S"), String(u"b"), parsed));
    EXPECT_EQ(script.Arena().Reserved(), reserved);
    ASSERT_TRUE(script.GetKey(String(u"S"), String(u"c"), parsed));
    EXPECT_EQ(Written(*parsed), "F(G)");
}
