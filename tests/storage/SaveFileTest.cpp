// Saving a settings file whole: whatever stops a save, the old file or the
// new one is there, never a mix, and what a stopped save left is cleared by
// the next.
#include "StorageTestSupport.h"

#include "storage/SaveFile.h"
#include "support/PrivateMount.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace KOLVO::Testing {
namespace {

namespace fs = std::filesystem;

// The old text is the longer one, so new text over stale bytes would show.
const std::string kOld = "Language=EN\r\nMute=0\r\nA long line the new file does not have\r\n\r\n";
const std::string kNew = "Language=DA\r\n\r\n";

std::vector<SaveStep> g_steps;
size_t g_stopAt = 0;
int g_failWith = 0;

int RecordStep(SaveStep step)
{
    g_steps.push_back(step);
    return 0;
}

// Ends the process before the chosen call, as a kill there would.
int KillAtStep(SaveStep)
{
    if (g_stopAt-- == 0)
        ::_exit(0);
    return 0;
}

int FailAtStep(SaveStep)
{
    return g_stopAt-- == 0 ? g_failWith : 0;
}

class SaveFileTest : public ::testing::Test {
protected:
    void TearDown() override { SetSaveFaultHook(nullptr); }

    std::string File() const { return folder / "UserData.ini"; }

    bool Save(const std::string& text, String* why = nullptr)
    {
        String reason;
        bool saved = SaveFile(NativePath(File()), text.data(), text.size(), reason);
        if (why)
            *why = reason;
        return saved;
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Saves kNew in a child process that ends before the save's call number
    // stop, as a kill there would.
    void SaveKilledBefore(size_t stop)
    {
        pid_t child = ::fork();
        if (child == 0) {
            g_stopAt = stop;
            SetSaveFaultHook(KillAtStep);
            Save(kNew);
            ::_exit(0);
        }
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    }

    std::vector<SaveStep> StepsOfOneSave()
    {
        WriteFile(File(), kOld);
        g_steps.clear();
        SetSaveFaultHook(RecordStep);
        EXPECT_TRUE(Save(kNew));
        SetSaveFaultHook(nullptr);
        return g_steps;
    }

    TempFolder folder;
};

TEST_F(SaveFileTest, AKillAtAnySystemCallLeavesTheOldOrTheNewFileWhole)
{
    std::vector<SaveStep> steps = StepsOfOneSave();
    ASSERT_GE(steps.size(), 8u);
    size_t rename = size_t(std::find(steps.begin(), steps.end(), SaveStep::Rename) - steps.begin());
    ASSERT_LT(rename, steps.size());
    size_t leftovers = 0;
    for (size_t stop = 0; stop <= steps.size(); ++stop) {
        // Each run starts from the old file alone, so the calls are the same.
        for (const std::string& name : Names())
            fs::remove(folder / name);
        WriteFile(File(), kOld);
        SaveKilledBefore(stop);
        std::string after = ReadText(File());
        // Before the rename the old file is there, from it on the new.
        EXPECT_EQ(after, stop > rename ? kNew : kOld) << "stopped before call " << stop;
        leftovers += Names().size() - 1;
    }
    EXPECT_GT(leftovers, 0u) << "some killed saves left their temporaries";

    // A save killed once it has its temporary leaves it; the next save
    // clears it and leaves files of other names alone.
    WriteFile(File(), kOld);
    SaveKilledBefore(rename);
    ASSERT_EQ(Names().size(), 2u);
    WriteFile(folder / "UserData.ini.bak", "kept");
    WriteFile(folder / "Shared.ini.~1-2-3", "another file's");
    ASSERT_TRUE(Save(kNew));
    EXPECT_EQ(Names(), (std::vector<std::string> { "Shared.ini.~1-2-3", "UserData.ini", "UserData.ini.bak" }));
    EXPECT_EQ(ReadText(File()), kNew);
}

TEST_F(SaveFileTest, ATemporaryOfASaveStillRunningIsNotTakenForALeftover)
{
    WriteFile(File(), kOld);
    // One left by the save of an earlier version, one a live save holds.
    WriteFile(folder / "UserData.ini.~12-1700000000-0", "left");
    std::string live = folder / "UserData.ini.~live";
    WriteFile(live, "being written");
    int held = ::open(live.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ASSERT_TRUE(Save(kNew));
    ::close(held);
    EXPECT_EQ(Names(), (std::vector<std::string> { "UserData.ini", "UserData.ini.~live" }));
}

TEST_F(SaveFileTest, AFailedCallLeavesTheOldFileAndNoTemporary)
{
    std::vector<SaveStep> steps = StepsOfOneSave();
    for (size_t stop = 0; stop < steps.size(); ++stop) {
        WriteFile(File(), kOld);
        g_stopAt = stop;
        g_failWith = ENOSPC;
        SetSaveFaultHook(FailAtStep);
        String reason;
        bool saved = Save(kNew, &reason);
        SetSaveFaultHook(nullptr);
        SaveStep step = steps[stop];
        // Clearing leftovers and flushing the folder after the rename are
        // not what the save's success rests on.
        bool matters
            = step != SaveStep::ListLeftovers && step != SaveStep::RemoveLeftover && step != SaveStep::FlushFolder;
        EXPECT_EQ(saved, !matters) << "call " << stop;
        EXPECT_EQ(ReadText(File()), matters ? kOld : kNew) << "call " << stop;
        if (matters) {
            EXPECT_EQ(reason, String(u"No space left on device")) << "call " << stop;
        }
        EXPECT_EQ(Names(), std::vector<std::string> { "UserData.ini" }) << "call " << stop;
    }
}

TEST_F(SaveFileTest, KeepsTheModeAndReplacesTheFileALinkNames)
{
    WriteFile(File(), kOld);
    ASSERT_EQ(::chmod(File().c_str(), 0640), 0);
    ASSERT_TRUE(Save(kNew));
    struct stat info;
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // A hard link to the old file keeps the old text: the file is replaced,
    // not written through.
    std::string other = folder / "other.ini";
    fs::create_hard_link(File(), other);
    ASSERT_TRUE(Save(kOld));
    EXPECT_EQ(ReadText(other), kNew);

    // A settings file that is a symbolic link stays one; its file changes.
    fs::create_directories(folder / "real");
    WriteFile(folder / "real/Shared.ini", kOld);
    fs::create_symlink("real/Shared.ini", folder / "Shared.ini");
    String reason;
    ASSERT_TRUE(SaveFile(NativePath(folder / "Shared.ini"), kNew.data(), kNew.size(), reason)) << reason.ToUtf8();
    EXPECT_TRUE(fs::is_symlink(folder / "Shared.ini"));
    EXPECT_EQ(ReadText(folder / "real/Shared.ini"), kNew);

    // A folder in the file's place is not replaced.
    fs::create_directories(folder / "Folder.ini");
    EXPECT_FALSE(SaveFile(NativePath(folder / "Folder.ini"), kNew.data(), kNew.size(), reason));
    EXPECT_EQ(reason, String(u"Is a directory"));
    EXPECT_FALSE(SaveFile(NativePath(folder / "missing/UserData.ini"), kNew.data(), kNew.size(), reason));
}

// A full disk, a read-only disk and a folder the user may not write: each
// save fails with the system's reason, the old file whole and nothing added.
TEST_F(SaveFileTest, FullReadOnlyAndUnwritableDisksKeepTheOldFile)
{
    enum class Disk { Full, ReadOnly, NotWritable };
    struct Case {
        Disk disk;
        const char* reason;
        const char* names;
    } cases[] = {
        { Disk::Full, "No space left on device", "UserData.ini filler " },
        { Disk::ReadOnly, "Read-only file system", "UserData.ini " },
        { Disk::NotWritable, "Permission denied", "UserData.ini " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Below the system's temporary folder, which anyone may pass through,
        // for the save that runs as another user.
        char pattern[] = "/tmp/kolvo-save-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        std::string disk = pattern;
        ::chmod(disk.c_str(), 0755);
        std::string result = folder / (std::string(c.reason) + ".txt");
        std::optional<int> status = InPrivateTmpfs(disk, 64 * 1024, [&]() {
            // Opened before the body may give up its rights.
            std::ofstream out(result, std::ios::binary);
            std::string file = disk + "/UserData.ini";
            WriteFile(file, kOld);
            ::chmod(file.c_str(), 0666);
            if (c.disk == Disk::Full)
                FillUp(disk);
            if (c.disk == Disk::ReadOnly && !ReadOnlyRemount(disk))
                return 3;
            if (c.disk == Disk::NotWritable) {
                ::chmod(disk.c_str(), 0555);
                // Root may write anywhere; the save runs as nobody.
                if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                    return 3;
            }
            String reason;
            std::string text(64 * 1024, 'x');
            bool saved = SaveFile(NativePath(file), text.data(), text.size(), reason);
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(disk))
                names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            std::string listed;
            for (const std::string& name : names)
                listed += name + " ";
            out << (saved ? "saved" : "failed") << "|" << reason.ToUtf8() << "|" << listed << "|" << ReadText(file);
            return 0;
        });
        ::rmdir(disk.c_str());
        if (!status)
            GTEST_SKIP() << "no mount namespace on this system";
        ASSERT_EQ(*status, 0);
        EXPECT_EQ(ReadText(result), std::string("failed|") + c.reason + "|" + c.names + "|" + kOld);
    }
}

} // namespace
} // namespace KOLVO::Testing
