#include "app/DefaultSearchPath.h"
#include "script/Fragment.h"
#include "storage/Folders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

// Group roots as native folders; a group without an entry has no root.
class FolderRoots : public DefaultSearchPath::RootSource {
public:
    Path* GetGroupRoot(const String& group) override
    {
        ++asked[group.ToUtf8()];
        auto found = roots.find(group.ToUtf8());
        return found == roots.end() ? nullptr : &found->second;
    }
    void Set(const std::string& group, const std::string& native)
    {
        std::filesystem::create_directories(native);
        Path path;
        ASSERT_TRUE(path.Navigate(NativeToStoragePath(String::FromUtf8(native))));
        roots[group] = path;
    }
    std::map<std::string, Path> roots;
    std::map<std::string, int> asked;
};

class DefaultSearchPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        roots.Set("Primary", folder / "title");
        roots.Set("User", folder / "user");
        roots.Set("Shared", folder / "shared");
        roots.Set("Secondary", folder / "disc");
        search = new DefaultSearchPath(&roots);
    }

    bool Add(const char16_t* entry) { return search->AddPath(Fragment(String(entry))); }
    void Put(const std::string& relative) { WriteFile(folder / relative, relative); }

    // The native file a lookup gives, relative to the scratch folder; "" when none.
    std::string Found(const char16_t* name)
    {
        Path result;
        if (!search->Find(String(name), result))
            return "";
        std::string native = StorageToNativePath(result.FullText(true)).ToUtf8();
        std::string prefix = folder.Path() + "/";
        return native.compare(0, prefix.size(), prefix) == 0 ? native.substr(prefix.size()) : native;
    }

    size_t FolderCount(const char16_t* group) { return search->FindGroup(String(group))->folders.size(); }

    TempFolder folder;
    FolderRoots roots;
    RefPointer<DefaultSearchPath> search;
};

} // namespace

TEST_F(DefaultSearchPathTest, FourGroupsAndTheTwoRootFolders)
{
    std::vector<std::string> names;
    for (const auto& group : search->Groups())
        names.push_back(group.name.ToUtf8());
    EXPECT_EQ(names, (std::vector<std::string> { "Primary", "User", "Shared", "Secondary" }));
    EXPECT_EQ(FolderCount(u"Primary"), 1u);
    EXPECT_EQ(FolderCount(u"User"), 0u);
    EXPECT_EQ(FolderCount(u"Shared"), 0u);
    EXPECT_EQ(FolderCount(u"Secondary"), 1u);
    EXPECT_TRUE(search->Name().IsEmpty());
}

TEST_F(DefaultSearchPathTest, AddPathAndRemovePath)
{
    struct Case {
        const char16_t* entry;
        bool added;
    };
    const Case cases[] = {
        { u"Data(Primary)", true },
        { u"Data(Primary)", false }, // already held
        { u"DATA(Primary)", false }, // folder texts ignore A-Z case
        { u"Data(primary)", false }, // so do group names: the same group
        { u"Data(User)", true },
        { u"Text(primary)", true },
        { u"Data(Tertiary)", false },
        { u"Data", false }, // no group
        { u"(Primary)", false }, // the root is there from the start
        { u"(Shared)", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Add(c.entry), c.added) << String(c.entry).ToUtf8();
    EXPECT_EQ(FolderCount(u"Primary"), 3u);

    EXPECT_TRUE(search->RemovePath(Fragment(String(u"data(PRIMARY)"))));
    EXPECT_FALSE(search->RemovePath(Fragment(String(u"Data(Primary)"))));
    EXPECT_FALSE(search->RemovePath(Fragment(String(u"Data(Tertiary)"))));
    EXPECT_EQ(FolderCount(u"Primary"), 2u);
}

// Which copy of a name a lookup finds: groups in order, and within a group
// the folder added last first.
TEST_F(DefaultSearchPathTest, SearchOrder)
{
    ASSERT_TRUE(Add(u"A(Primary)"));
    ASSERT_TRUE(Add(u"B(Primary)"));
    ASSERT_TRUE(Add(u"Data(Secondary)"));
    ASSERT_TRUE(Add(u"(User)"));
    Put("title/A/both.txt");
    Put("title/B/both.txt");
    Put("title/A/a-only.txt");
    Put("title/root.txt");
    Put("disc/root.txt");
    Put("disc/disc.txt");
    Put("disc/Data/disc.txt");
    Put("user/mine.txt");
    Put("disc/mine.txt");
    Put("title/Menu/Start.bmp");

    struct Case {
        const char16_t* name;
        const char* found;
    };
    const Case cases[] = {
        { u"both.txt", "title/B/both.txt" }, { u"a-only.txt", "title/A/a-only.txt" }, { u"root.txt", "title/root.txt" },
        { u"disc.txt", "disc/Data/disc.txt" }, { u"mine.txt", "user/mine.txt" },
        { u"Menu/Start.bmp", "title/Menu/Start.bmp" },
        // Folders take their real names; the last name keeps the asked case.
        { u"menu\\start.BMP", "title/Menu/start.BMP" }, { u"nowhere.txt", "" }, { u"", "" },
        { u"Menu", "" }, // a folder is not a file
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(c.name), c.found) << String(c.name).ToUtf8();
}

TEST_F(DefaultSearchPathTest, NamesStayInsideTheirGroupsRoot)
{
    ASSERT_TRUE(Add(u"Data(Primary)"));
    Put("secret.txt");
    Put("title/top.txt");
    Put("title/Data/Deep/inner.txt");
    struct Case {
        const char16_t* name;
        const char* found;
    };
    const Case cases[] = {
        { u"../secret.txt", "" },
        { u"..\\secret.txt", "" },
        { u"Deep/../../../secret.txt", "" },
        { u"Deep/../../top.txt", "title/top.txt" }, // climbs out of Data, not out of the root
        { u"../top.txt", "title/top.txt" },
        { u"Deep/./inner.txt", "title/Data/Deep/inner.txt" },
        { u"..", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(c.name), c.found) << String(c.name).ToUtf8();
}

// Titles installed next to shared data name it beside their folder: such a
// folder is one of the title's roots, and names inside it stay inside it.
TEST_F(DefaultSearchPathTest, FoldersBesideTheRootAreRootsOfTheirOwn)
{
    ASSERT_TRUE(Add(u"../Common(Primary)"));
    ASSERT_TRUE(Add(u"Data/../../Other(Primary)"));
    Put("secret.txt");
    Put("title/top.txt");
    Put("Common/shared.txt");
    Put("Common/Deep/deep.txt");
    Put("Other/other.txt");
    struct Case {
        const char16_t* name;
        const char* found;
    };
    const Case cases[] = {
        { u"shared.txt", "Common/shared.txt" },
        { u"Deep/deep.txt", "Common/Deep/deep.txt" },
        { u"Deep/../shared.txt", "Common/shared.txt" },
        { u"other.txt", "Other/other.txt" },
        { u"top.txt", "title/top.txt" },
        { u"../secret.txt", "" },
        { u"../title/top.txt", "" },
        { u"Deep/../../secret.txt", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(c.name), c.found) << String(c.name).ToUtf8();
    EXPECT_EQ(FolderCount(u"Primary"), 3u);
    EXPECT_TRUE(search->MissingFolders().empty());
}

TEST_F(DefaultSearchPathTest, MissingFolderIsDroppedForGoodAndListed)
{
    ASSERT_TRUE(Add(u"Later(Primary)"));
    ASSERT_TRUE(Add(u"../Beside(Primary)"));
    EXPECT_EQ(Found(u"x.txt"), "");
    EXPECT_EQ(FolderCount(u"Primary"), 1u);
    Put("title/Later/x.txt");
    Put("Beside/x.txt");
    EXPECT_EQ(Found(u"x.txt"), "");
    const auto& missing = search->MissingFolders();
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].group.ToUtf8(), "Primary");
    EXPECT_EQ(missing[0].text.ToUtf8(), "../Beside");
    EXPECT_EQ(StorageToNativePath(missing[0].where).ToUtf8(), folder / "Beside");
    EXPECT_EQ(missing[1].text.ToUtf8(), "Later");
}

TEST_F(DefaultSearchPathTest, FolderOfAGroupWithoutRootWaitsForIt)
{
    roots.roots.erase("Secondary");
    ASSERT_TRUE(Add(u"Data(Secondary)"));
    Put("title/here.txt");
    EXPECT_EQ(Found(u"here.txt"), "title/here.txt");
    EXPECT_EQ(Found(u"disc.txt"), "");
    EXPECT_EQ(Found(u"disc.txt"), "");
    // Each lookup that reached the disc asked for it once.
    EXPECT_EQ(roots.asked["Secondary"], 2);
    EXPECT_EQ(FolderCount(u"Secondary"), 2u);

    roots.Set("Secondary", folder / "disc");
    Put("disc/Data/disc.txt");
    EXPECT_EQ(Found(u"disc.txt"), "disc/Data/disc.txt");
    EXPECT_EQ(Found(u"disc.txt"), "disc/Data/disc.txt");
    EXPECT_EQ(roots.asked["Secondary"], 3); // the second answer came from the cache
}

TEST_F(DefaultSearchPathTest, CacheAnswersUntilTheFileGoes)
{
    ASSERT_TRUE(Add(u"(User)"));
    Put("user/Menu/Start.bmp");
    EXPECT_EQ(Found(u"Menu/Start.bmp"), "user/Menu/Start.bmp");

    // An earlier group gains the name: the cache (A-Z case ignored) still
    // answers with the copy found before.
    Put("title/Menu/Start.bmp");
    EXPECT_EQ(Found(u"Menu/start.BMP"), "user/Menu/Start.bmp");
    EXPECT_EQ(Found(u"Menu/Start.bmp"), "user/Menu/Start.bmp");

    // Once the found file is deleted every folder is searched again.
    std::filesystem::remove(folder / "user/Menu/Start.bmp");
    EXPECT_EQ(Found(u"Menu/Start.bmp"), "title/Menu/Start.bmp");
    std::filesystem::remove(folder / "title/Menu/Start.bmp");
    EXPECT_EQ(Found(u"Menu/Start.bmp"), "");
}
