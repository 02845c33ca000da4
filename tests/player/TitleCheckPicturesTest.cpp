// The title check decodes every picture, mask and cursor sheet a title names
// and lists those the play would not load, with the reason.
#include "TitleCheckTestSupport.h"

#include "check/TitleCheck.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes value low byte first, as BMP headers hold their numbers. The indexing is unchecked, so
// bytes must already reach at least to at + 4.
void Put32(Bytes& bytes, size_t at, uint32_t value)
{
    // The offset 1078 of the run-length pictures is 0x436 and goes out as 36 04 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// A BMP with a 40-byte header, of 24 bits uncompressed or of 8 bits
// run-length encoded (then data are the codes).
Bytes Bitmap(int32_t width, int32_t height, bool runLength = false, Bytes data = {})
{
    // An 8-bit BMP has a colour table of 256 entries of four bytes, which makes the 1024; a 24-bit
    // one has none.
    uint32_t palette = runLength ? 1024 : 0;
    // 14 bytes of file header and 40 of picture header come before the palette. What is not set
    // below stays zero, so every palette entry is black.
    Bytes file(54 + palette, 0);
    file[0] = 'B';
    file[1] = 'M';
    // The pixels begin right after the palette: at 54 for 24 bits, at 1078 for the run-length
    // kind.
    Put32(file, 10, 54 + palette);
    Put32(file, 14, 40);
    Put32(file, 18, uint32_t(width));
    Put32(file, 22, uint32_t(height));
    file[26] = 1;
    // Depth and compression must change together: 8 bits go with compression 1 (RLE8), 24 bits
    // with 0 (uncompressed).
    file[28] = runLength ? 8 : 24;
    file[30] = runLength ? 1 : 0;
    // BMP rows are padded to a multiple of four bytes. A width of 161 needs 483 bytes, and (483 +
    // 3) / 4 * 4 makes 484; a width of 16 needs 48 and gets no padding. Data passed in for a
    // 24-bit picture is replaced here.
    if (!runLength)
        data.assign(size_t((width * 3 + 3) / 4 * 4) * size_t(height), 0x40);
    file.insert(file.end(), data.begin(), data.end());
    // The file size can only be written now, once the data has been appended.
    Put32(file, 2, uint32_t(file.size()));
    return file;
}

const char* kTitle = "[App]\nProductName = Pictures\nSearchPath = data(Primary)\nGraph = Main\nFonts = Fonts\n"
                     "[Viewport]\nClass = Viewport\nSize = 160, 120\nCursor = Pointer\n"
                     "[Fonts]\nClass = FontCache\n"
                     "[Main]\nClass = StateGraph\nStartState = Screen\nEndState = Done\nAction = Screen, 0, Done\n"
                     "[Done]\nClass = State\n"
                     "[Screen]\nClass = NavigationState\n";

// The problems of a title made of the start script's tail and the files in
// data/, as "file:line: text" with the file relative to the title's folder.
std::vector<std::string> Check(const std::string& tail, const std::map<std::string, Bytes>& pictures)
{
    TempFolder title;
    WriteFile(title / "Start.ini", std::string(kTitle) + tail);
    // SearchPath names data as its folder, so it is made whatever the map holds.
    std::filesystem::create_directories(title / "data");
    for (const auto& [name, bytes] : pictures)
        WriteFile(title / ("data/" + name), bytes);
    return CheckedProblems(title);
}

// Codes of a 4 x 2 mask or picture: a row of 1, a row of 2.
const Bytes kCodes { 4, 1, 0, 0, 4, 2, 0, 1 };

// Wide.bmp and Tall.bmp are each one pixel past the 160 x 120 viewport. Too wide is a refusal, too
// tall only a warning. The whole list is compared, so the wording, the order and the absence of
// further problems all count.
TEST(TitleCheckPictures, WhatWillNotLoadIsListedWithTheReason)
{
    std::map<std::string, Bytes> pictures {
        { "Sheet.bmp", Bitmap(200, 26) },
        { "Good.bmp", Bitmap(16, 8) },
        { "Mask.bmp", Bitmap(4, 2, true, kCodes) },
        { "Broken.bmp", Bitmap(4, 2, true, { 4, 1, 0, 0, 0, 2, 9, 0, 0, 1 }) },
        { "Wide.bmp", Bitmap(161, 4) },
        { "Tall.bmp", Bitmap(8, 121) },
        { "Text.bmp", { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e' } },
    };
    std::vector<std::string> problems
        = Check("Control = Broken\nControl = Wide\nControl = Tall\nControl = Part\n"
                "Control = Button\nControl = Unknown\n"
                "[Pointer]\nClass = DravikCursor\nBitmap = Sheet.bmp\n"
                "[Broken]\nClass = Control\nBitmap = Broken.bmp\n"
                "[Wide]\nClass = Control\nBitmap = Wide.bmp\n"
                "[Tall]\nClass = Control\nBitmap = Tall.bmp\n"
                "[Part]\nClass = Control\nBitmap = Tall.bmp, Rect(0, 0, 8, 8)\n"
                "[Button]\nClass = ButtonControl\nBitmap = Good.bmp\n"
                "OverBitmap = Good.bmp\nSelectionMask = Good.bmp\n"
                "[Unknown]\nClass = Control\nBitmap = Text.bmp\nSelectionMask = Mask.bmp\n",
            pictures);
    EXPECT_EQ(problems,
        (std::vector<std::string> {
            "Start.ini:29: Bitmap names the cursor sheet \"Sheet.bmp\", which is 200 pixels wide, wider than the "
            "viewport "
            "(160 pixels): the player refuses it",
            "Start.ini:32: Bitmap names the picture \"Broken.bmp\", which cannot be loaded: its run-length data moves "
            "past "
            "the end of row 1",
            "Start.ini:35: Bitmap names the picture \"Wide.bmp\", which is 161 pixels wide, wider than the viewport's "
            "screen "
            "(160 pixels): the player refuses it",
            "Start.ini:38: warning: Bitmap names the picture \"Tall.bmp\", which is 121 pixels tall, taller than the "
            "viewport's screen (120 pixels): only a part of it can show",
            "Start.ini:46: SelectionMask names the mask \"Good.bmp\", which cannot be loaded: it is no 8-bit "
            "run-length "
            "encoded picture",
            "Start.ini:49: Bitmap names the picture \"Text.bmp\", which cannot be loaded: it is no BMP, JPEG, PCX or "
            "TGA file",
        }));

    // The same title with pictures that fit has nothing to say.
    pictures["Sheet.bmp"] = Bitmap(156, 26);
    pictures["Broken.bmp"] = Bitmap(4, 2, true, kCodes);
    // Exactly the size of the viewport, which shows that both limits still allow 160 and 120.
    pictures["Wide.bmp"] = pictures["Tall.bmp"] = pictures["Text.bmp"] = Bitmap(160, 120);
    // The mask is now Mask.bmp, the 8-bit run-length picture a SelectionMask needs.
    EXPECT_EQ(Check("Control = Broken\nControl = Wide\nControl = Tall\nControl = Button\n"
                    "[Pointer]\nClass = DravikCursor\nBitmap = Sheet.bmp\n"
                    "[Broken]\nClass = Control\nBitmap = Broken.bmp\n"
                    "[Wide]\nClass = Control\nBitmap = Wide.bmp\n"
                    "[Tall]\nClass = Control\nBitmap = Tall.bmp\n"
                    "[Button]\nClass = ButtonControl\nBitmap = Good.bmp\nSelectionMask = Mask.bmp\n",
                  pictures),
        std::vector<std::string> {});
}

// The part of a picture or mask a Rect picks must lie inside it, and a
// mask's spots inside that part, or the player refuses the control; a Rect
// with no width or no height stands for none.
TEST(TitleCheckPictures, RectsAndSpotsOutsideTheirPicture)
{
    // An empty problem means the value is accepted; otherwise it is a part of the one expected
    // text. The numbers of a Rect are its left, top, right and bottom edges: Rect(2, 0, 4, 2) fits
    // the 4 x 2 mask and picks a part 2 x 2 large. Spots count from the corner of that part, so
    // ColdSpot(1, 1) lies inside it and ColdSpot(2, 0) does not. Rect(8, 0, 8, 8) has no width and
    // so picks nothing, while Rect(4, 4, 2, 8) has its right edge left of its left one and is
    // refused.
    const struct {
        const char* value;
        const char* problem;
    } cases[] = {
        { "Bitmap = Good.bmp, Rect(0, 0, 16, 8)", "" },
        { "Bitmap = Good.bmp, Rect(8, 0, 8, 8)", "" },
        { "Bitmap = Good.bmp, Rect(0, 0, 17, 8)",
            "Bitmap names the picture \"Good.bmp\" with a Rect outside it (it is 16 x 8 pixels): the player refuses "
            "it" },
        { "Bitmap = Good.bmp, Rect(-1, 0, 4, 4)", "with a Rect outside it" },
        { "UpBitmap = Good.bmp, Rect(4, 4, 2, 8)", "with a Rect outside it" },
        { "SelectionMask = Mask.bmp, Rect(0, 0, 4, 2), HotSpot(3, 1)", "" },
        { "SelectionMask = Mask.bmp, Rect(2, 0, 4, 2), ColdSpot(1, 1)", "" },
        { "SelectionMask = Mask.bmp, Rect(0, 0, 5, 2)",
            "SelectionMask names the mask \"Mask.bmp\" with a Rect outside it (it is 4 x 2 pixels)" },
        { "SelectionMask = Mask.bmp, HotSpot(4, 0)",
            "SelectionMask: the HotSpot of the mask \"Mask.bmp\" lies outside the part of it that is used (4 x 2 "
            "pixels): the player refuses it" },
        { "SelectionMask = Mask.bmp, Rect(2, 0, 4, 2), ColdSpot(2, 0)", "the ColdSpot of the mask" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The value becomes the last key of [Button]. The cursor has no Bitmap here, so a problem
        // can only come from the value under test.
        std::vector<std::string> problems = Check(std::string("Control = Button\n[Pointer]\nClass = DravikCursor\n"
                                                              "[Button]\nClass = ButtonControl\n")
                + c.value + "\n",
            { { "Good.bmp", Bitmap(16, 8) }, { "Mask.bmp", Bitmap(4, 2, true, kCodes) } });
        // ASSERT leaves the test on a wrong count, which keeps front() below from being called on
        // an empty list.
        ASSERT_EQ(problems.size(), *c.problem ? 1u : 0u) << (problems.empty() ? "" : problems.front());
        if (*c.problem) {
            EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
        }
    }
}

} // namespace
