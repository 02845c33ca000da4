#include "core/CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace KOLVO;

namespace {

std::vector<std::string> Split(const char16_t* line)
{
    std::vector<std::string> out;
    for (const String& argument : SplitCommandLine(String(line)))
        out.push_back(argument.ToUtf8());
    return out;
}

using Args = std::vector<std::string>;

} // namespace

TEST(CommandLine, SplitsByTheWindowsRules)
{
    struct Case {
        const char16_t* line;
        Args expected;
    };
    const Case cases[] = {
        { u"player.exe", { "player.exe" } },
        { u"\"C:\\Program Files\\p.exe\" Start.ini", { "C:\\Program Files\\p.exe", "Start.ini" } },
        // The program path ends at its closing quote, even without a blank.
        { u"\"a b\"c d", { "a b", "c", "d" } },
        { u"p \"a b\" c", { "p", "a b", "c" } },
        { u"p \ta\t\tb  ", { "p", "a", "b" } },
        // A backslash before a quote yields a literal quote.
        { u"p a\\\"b", { "p", "a\"b" } },
        // Two backslashes before a final quote: one backslash, and a quoted run
        // that the end of the line closes.
        { u"p a\\\\\"", { "p", "a\\" } },
        { u"p a\\\\\\\"b", { "p", "a\\\"b" } },
        // Backslashes not followed by a quote are literal.
        { u"p C:\\dir\\ x", { "p", "C:\\dir\\", "x" } },
        // A doubled quote inside a quoted run gives a quote and ends the run.
        { u"p \"a\"\"b c\"", { "p", "a\"b", "c" } },
        { u"p \"\"", { "p", "" } },
        { u"p \"unterminated run", { "p", "unterminated run" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.line), c.expected) << String(c.line).ToUtf8();
    EXPECT_TRUE(SplitCommandLine(String()).empty());
}

TEST(CommandLine, QuotingRoundTrips)
{
    for (const char* text : { "plain", "with space", "", "quote\"inside", "trailing\\", "slash\\\"quote", "a\\\\b" }) {
        String argument(text);
        String line = String("p ") + QuoteCommandLineArgument(argument);
        auto split = SplitCommandLine(line);
        ASSERT_EQ(split.size(), 2u) << text;
        EXPECT_EQ(split[1], argument) << text;
    }
}
