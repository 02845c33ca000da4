// The reference for title authors has an entry for every script class the
// player registers, and none for a class it does not know.
#include "messenger/MessengerFactory.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

using namespace KOLVO;
using namespace KOLVO::Testing;

TEST(TitlesReference, EveryRegisteredClassHasItsEntry)
{
    // The entries are the "### `Class`" headings of the section "Script classes".
    std::istringstream page(ReadText(SourcePath("docs/titles.md")));
    std::set<std::string> documented;
    bool inClasses = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind("## ", 0) == 0)
            inClasses = line == "## Script classes";
        else if (inClasses && line.rfind("### `", 0) == 0 && line.size() > 6 && line.back() == '`')
            documented.insert(line.substr(5, line.size() - 6));
    }
    MessengerFactory* factory = FindMessengerFactory();
    ASSERT_NE(factory, nullptr);
    std::set<std::string> registered;
    for (const auto& [name, type] : factory->Classes())
        registered.insert(name.ToUtf8());
    ASSERT_FALSE(registered.empty());
    for (const std::string& name : registered)
        EXPECT_TRUE(documented.count(name)) << "docs/titles.md has no entry \"### `" << name << "`\"";
    for (const std::string& name : documented)
        EXPECT_TRUE(registered.count(name)) << "docs/titles.md describes \"" << name << "\", which is no class";
}
