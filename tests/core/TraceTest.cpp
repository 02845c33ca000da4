/*
 * Drives the trace file and the error reporting with a clock and a folder that the tests control,
 * and compares the text written. A typical fixture test makes the folder that holds the file,
 * chooses a mode, traces and reads the file back. The error tests work on the root that
 * CurrentErrorRoot returns, so their checks allow for errors left there earlier.
 */
#include "core/Trace.h"
#include "core/Clock.h"
#include "core/ErrorReporting.h"
#include "core/Platform.h"
#include "core/Thread.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace KOLVO;

namespace {

// Every test here runs with its own application-data folder and a clock
// that only moves when told to.
class TraceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetClock(&clock);
        Platform::SetApplicationDataOverride(folder.Path());
        ResetTraceLog();
    }
    void TearDown() override
    {
        SetTraceMode(kTraceOff);
        Platform::SetApplicationDataOverride("");
        // The clock is a member of the fixture, which is destroyed after this method, so the
        // pointer set in SetUp must not outlive it.
        SetClock(nullptr);
        ResetTraceLog();
    }
    std::string TraceFile() { return folder / "KOLVO Company/KTLTrace.txt"; }

    // A start other than zero tells elapsed time from the clock's own reading: the first test
    // expects 1500, not 6500.
    FixedClock clock { 5000 };
    Testing::TempFolder folder;
};

} // namespace

TEST_F(TraceTest, LinesCarryElapsedTimeAndEndInCrLf)
{
    std::filesystem::create_directories(folder / "KOLVO Company");
    SetTraceMode(kTraceFile);
    clock.Advance(1500);
    Trace(String("first"));
    clock.Advance(20);
    // Names are written in UTF-8: the low byte of these letters would be
    // "A" and an escape.
    Trace(String(u"second \u0141\u011B"));
    EXPECT_EQ(Testing::ReadText(TraceFile()), "Elapsed(1500) first\r\nElapsed(1520) second \xC5\x81\xC4\x9B\r\n");
}

TEST_F(TraceTest, MissingFolderIsRetriedAtEveryLine)
{
    SetTraceMode(kTraceDebugger | kTraceFile);
    Trace(String("lost"));
    EXPECT_FALSE(std::filesystem::exists(TraceFile()));
    std::filesystem::create_directories(folder / "KOLVO Company");
    Trace(String("kept"));
    // The first line is gone for good: it is not held back and written once the folder exists.
    EXPECT_EQ(Testing::ReadText(TraceFile()), "Elapsed(0) kept\r\n");
}

TEST_F(TraceTest, ModeZeroWritesNothing)
{
    // The folder exists, so only the mode can keep the file from appearing.
    std::filesystem::create_directories(folder / "KOLVO Company");
    Trace(String("silent"));
    EXPECT_FALSE(std::filesystem::exists(TraceFile()));
}

TEST(ErrorLine, ShowsTheFieldsOfTheCode)
{
    // Facility 0x10001 and type 3: Fac shows bits 16-55, so the type is part of
    // it; Value shows bits 0-31, so the facility's low 16 bits are part of it.
    uint64_t code = MakeErrorCode(0x10001, 3, 2, 1);
    ErrorTree error(code, String("x"));
    String line = TraceErrorHandler::FormatLine(error, 0, 7);
    // Ten F digits keep 40 bits, which after the shift are bits 16 to 55.
    uint64_t fac = (code >> 16) & 0xFFFFFFFFFFull;
    // Narrowing to 32 bits first drops the upper half; the signed type then shows a code with bit
    // 31 set as negative.
    int32_t value = int32_t(uint32_t(code));
    std::string expected = " ThreadID: 7 Fac: " + std::to_string(fac) + " Value:  " + std::to_string(value)
        + " Severity:  1 Type:  3 Handled: false Description: x";
    EXPECT_EQ(line.ToUtf8(), expected);
    EXPECT_EQ(TraceErrorHandler::FormatLine(error, 2, 7).ToUtf8().substr(0, 3), "++ ");
}

TEST_F(TraceTest, TraceHandlerFramesEachErrorAndMarksItHandled)
{
    std::filesystem::create_directories(folder / "KOLVO Company");
    SetTraceMode(kTraceFile);
    ErrorRoot& root = CurrentErrorRoot();
    root.AddHandler(&root.TraceHandler());
    ReportError(MakeErrorCode(1, 7, 5, 1), String("broken key"));
    // Other tests use the root too, so a handler left in it could also get their errors.
    root.RemoveHandler(&root.TraceHandler());
    std::string text = Testing::ReadText(TraceFile());
    EXPECT_NE(text.find("Elapsed(0) -------------------Begin----------------------\r\n"), std::string::npos);
    // The line is written before the error is marked handled, hence false here.
    EXPECT_NE(text.find(" Handled: false Description: broken key\r\n"), std::string::npos);
    EXPECT_NE(text.find("--------------------End----------------------\r\n"), std::string::npos);
    // Handled errors leave the root.
    EXPECT_TRUE(root.Newest() == nullptr || root.Newest()->Description() != String("broken key"));
}

TEST(ErrorReporting, UnhandledErrorsStayNewestFirstAndBounded)
{
    ErrorRoot& root = CurrentErrorRoot();
    ReportError(kErrorLibrary, String("older"));
    ReportError(kErrorLibrary, String("newer"));
    ASSERT_NE(root.Newest(), nullptr);
    EXPECT_EQ(root.Newest()->Description(), String("newer"));
    EXPECT_EQ(root.Newest()->Next()->Description(), String("older"));
    for (int i = 0; i < 1000; ++i)
        ReportError(kErrorLibrary, String("flood"));
    EXPECT_LE(root.Root().Count(), ErrorRoot::kKeptErrors);
}

TEST(ErrorReporting, ScopesGatherTheirErrors)
{
    ErrorRoot& root = CurrentErrorRoot();
    {
        ErrorScope scope(kErrorLibrary, String("loading title"));
        ReportError(kErrorLibrary, String("inner"));
        // Inside the scope the error is not in the root.
        const ErrorTree* newest = root.Root().First();
        EXPECT_TRUE(!newest || newest->Description() != String("inner"));
    }
    // Leaving the braces destroys the scope, which hands its own error to the root with the
    // gathered one as its child.
    ASSERT_NE(root.Newest(), nullptr);
    EXPECT_EQ(root.Newest()->Description(), String("loading title"));
    ASSERT_NE(root.Newest()->First(), nullptr);
    EXPECT_EQ(root.Newest()->First()->Description(), String("inner"));
    size_t before = root.Root().Count();
    {
        ErrorScope empty(kErrorLibrary, String("quiet"));
    }
    EXPECT_EQ(root.Root().Count(), before);
}
