// More of the Windows splitting rules, as the launcher's "CmdLine" meets them.
#include "core/CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace KOLVO;

TEST(CommandLineSplit, QuotesInsideAndAcrossArguments)
{
    struct Case {
        const char16_t* line;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // A tab ends an unquoted program path as a blank does.
        { u"p\tq", { "p", "q" } },
        { u"\"\" x", { "", "x" } },
        // Quotes open and close runs in the middle of an argument.
        { u"p a\"b c\"d", { "p", "ab cd" } },
        // Two quotes outside a run open and close an empty run.
        { u"p a\"\"b", { "p", "ab" } },
        // Three backslashes before a quote inside a run: one backslash and a
        // literal quote, and the run goes on.
        { u"p \"a \\\\\\\"b\"", { "p", "a \\\"b" } },
        { u"\"C:\\Title\\player.exe\" \"Start Here.ini\"", { "C:\\Title\\player.exe", "Start Here.ini" } },
    };
    for (const Case& c : cases) {
        std::vector<std::string> split;
        for (const String& argument : SplitCommandLine(String(c.line)))
            split.push_back(argument.ToUtf8());
        EXPECT_EQ(split, c.expected) << String(c.line).ToUtf8();
    }
}
