/*
 * Checks that a title's lock has one holder at a time, both within a process and between
 * processes. The fixture points XDG_RUNTIME_DIR at a temporary folder and puts the old value back,
 * so the tests stay clear of the session's own locks. Acquire() returns an owner that frees the
 * lock when it is destroyed, and its outcome tells a lock held elsewhere from one that cannot be
 * made.
 */
#include "storage/InstanceLock.h"

#include "support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace KOLVO;

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // Copied, because setenv() may invalidate the pointer. m_hadValue keeps an unset variable
        // apart from an empty one for TearDown().
        m_saved = old ? old : "";
        m_hadValue = old != nullptr;
        setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadValue)
            setenv("XDG_RUNTIME_DIR", m_saved.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    Testing::TempFolder m_folder;
    std::string m_saved;
    bool m_hadValue { false };
};

} // namespace

TEST_F(InstanceLockTest, FileIsNamedAfterTheMutexInTheRuntimeFolder)
{
    EXPECT_EQ(InstanceLock::MutexName(u"KOLVO Demo"), String(u"KOLVO Demo Mutex"));
    EXPECT_EQ(InstanceLock::LockFilePath(u"KOLVO Demo Mutex"), m_folder / "KOLVO Demo Mutex.lock");
    // A separator in a title's name cannot lead the file elsewhere.
    EXPECT_EQ(InstanceLock::LockFilePath(u"../A/B Mutex"), m_folder / ".._A_B Mutex.lock");
    unsetenv("XDG_RUNTIME_DIR");
    std::string fallback = InstanceLock::LockFilePath(u"T Mutex");
    EXPECT_EQ(fallback.substr(fallback.rfind('/')), "/T Mutex.lock");
    EXPECT_NE(fallback.substr(0, fallback.rfind('/')), m_folder.Path());
}

TEST_F(InstanceLockTest, OneHolderAtATimeUntilReleased)
{
    InstanceLock::Outcome outcome;
    auto first = InstanceLock::Acquire(u"Title Mutex", &outcome);
    ASSERT_TRUE(first);
    EXPECT_EQ(outcome, InstanceLock::Outcome::Acquired);

    // Refused even within the same process, which a lock owned by the process as a whole would
    // allow.
    EXPECT_FALSE(InstanceLock::Acquire(u"Title Mutex", &outcome));
    EXPECT_EQ(outcome, InstanceLock::Outcome::HeldElsewhere);
    // Another title's name is another lock; names differ by letter case too.
    EXPECT_TRUE(InstanceLock::Acquire(u"Other Mutex"));
    // The owner is a temporary, so this lock is free again at the end of the statement.
    EXPECT_TRUE(InstanceLock::Acquire(u"title Mutex"));

    first.reset();
    EXPECT_TRUE(InstanceLock::Acquire(u"Title Mutex", &outcome));
    EXPECT_EQ(outcome, InstanceLock::Outcome::Acquired);
}

TEST_F(InstanceLockTest, AnotherProcessSeesTheLockAndItsEnd)
{
    auto lock = InstanceLock::Acquire(u"Shared Mutex");
    ASSERT_TRUE(lock);
    auto childOutcome = [] {
        pid_t pid = fork();
        if (pid == 0) {
            InstanceLock::Outcome outcome;
            auto taken = InstanceLock::Acquire(u"Shared Mutex", &outcome);
            // Hands the outcome back as the exit status. _exit() skips the destructors and exit
            // handlers the child inherited from the test.
            _exit(int(outcome));
        }
        int status = 0;
        // Waiting also makes sure that the child's inherited copy of the lock is gone before the
        // next attempt.
        waitpid(pid, &status, 0);
        return InstanceLock::Outcome(WEXITSTATUS(status));
    };
    EXPECT_EQ(childOutcome(), InstanceLock::Outcome::HeldElsewhere);
    lock.reset();
    EXPECT_EQ(childOutcome(), InstanceLock::Outcome::Acquired);
}

TEST_F(InstanceLockTest, UnusableFolderIsUnavailableNotHeld)
{
    setenv("XDG_RUNTIME_DIR", (m_folder / "missing").c_str(), 1);
    // A missing runtime folder falls back to the temporary folder.
    EXPECT_TRUE(InstanceLock::Acquire(u"Fallback Mutex"));
    setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1);
    InstanceLock::Outcome outcome;
    // 300 characters are more than common file systems allow in a name, so the lock file cannot be
    // created.
    EXPECT_FALSE(InstanceLock::Acquire(String(300, u'x'), &outcome));
    EXPECT_EQ(outcome, InstanceLock::Outcome::Unavailable);
}
