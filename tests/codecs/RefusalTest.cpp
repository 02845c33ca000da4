// A file a codec takes for its own kind but refuses says why, in words a
// title's author can act on; a file of no kind says nothing.
#include "CodecTestSupport.h"

#include "codecs/PixelFormat.h"

#include <gtest/gtest.h>

#include <functional>

namespace KOLVO::Testing {
namespace {

// The patch works on a local copy, so one case cannot disturb the next. It may change the length
// too, but a BMP patch that does so must also rewrite the size field at offset 2, because a size
// that disagrees with the file is a refusal of its own.
Bytes Patched(const char* fixture, std::function<void(Bytes&)> patch)
{
    Bytes file = Fixture(fixture);
    patch(file);
    return file;
}

// An 8-bit run-length BMP of 4 x 2 pixels with the given codes.
Bytes RunLengths(const Bytes& codes)
{
    // The file header takes 14 bytes, the information header 40 and the palette 256 entries of 4
    // bytes, so the codes begin at offset 1078, the value stored at offset 10.
    Bytes file(54 + 1024, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLE32(file, 10, 54 + 1024);
    PutLE32(file, 14, 40);
    PutLE32(file, 18, 4);
    // A positive height means that rows are stored from the bottom up. The first coded row is row
    // 2 of the picture and the second is row 1, and the expected reasons number them that way.
    PutLE32(file, 22, 2);
    PutLE16(file, 26, 1);
    PutLE16(file, 28, 8);
    PutLE32(file, 30, 1);
    file.insert(file.end(), codes.begin(), codes.end());
    // Written last, because the size has to include the codes just appended.
    PutLE32(file, 2, uint32_t(file.size()));
    return file;
}

struct RefusalCase {
    const char* name;
    std::function<Bytes()> make;
    // Empty when no codec takes the file for its own.
    const char* reason;
};

TEST(CodecRefusal, EachRefusalSaysWhy)
{
    // The patched cases start from a fixture and spoil one property, so the reason can be tied to
    // that property. In the PCX palette case the mark sits 769 bytes before the end: one byte for
    // itself and 256 x 3 for the colours.
    const RefusalCase cases[] = {
        { "no kind at all", [] { return Bytes(64, 0x55); }, "" },
        { "BMP size field", [] { return Patched("card-24.bmp", [](Bytes& f) { PutLE32(f, 2, 7); }); },
            "its header gives a file size of 7 bytes, but the file has 334" },
        { "BMP planes", [] { return Patched("card-24.bmp", [](Bytes& f) { PutLE16(f, 26, 2); }); },
            "it has 2 planes instead of 1" },
        { "BMP header size", [] { return Patched("card-24.bmp", [](Bytes& f) { PutLE32(f, 14, 64); }); },
            "its information header of 64 bytes is of no known kind" },
        { "BMP width", [] { return Patched("card-24.bmp", [](Bytes& f) { PutLE32(f, 18, 16385); }); },
            "its size 16385 x 7 is not from 1 to 16384 on each side" },
        { "BMP compression", [] { return Patched("card-24.bmp", [](Bytes& f) { PutLE32(f, 30, 4); }); },
            "24 bits per pixel with compression 4 are not read" },
        { "BMP bit fields", [] { return Fixture("refused-565.bmp"); },
            "its bit fields name no pixel format this reader knows" },
        { "BMP rows cut short",
            [] {
                // Taking 60 bytes off the 334 leaves 274, and without the 54 bytes of headers 220
                // remain. Seven rows of 39 bytes need at least 273. The size is read after the
                // erase, so the header agrees with the shortened file.
                return Patched(
                    "card-24.bmp", [](Bytes& f) { f.erase(f.end() - 60, f.end()), PutLE32(f, 2, uint32_t(f.size())); });
            },
            "its pixel data holds 220 bytes, less than 7 rows of 39" },
        { "BMP delta",
            [] {
                // The pair 0, 0 ends the first coded row. The code 0, 2, 5, 0 then moves 5 to the
                // right in a row of 4 pixels.
                return RunLengths({ 0, 0, 0, 2, 5, 0 });
            },
            "its run-length data moves past the end of row 1" },
        { "BMP run below the last row",
            [] {
                // Two row ends use up both rows, so the run of one pixel that follows has no row
                // to go to.
                return RunLengths({ 0, 0, 0, 0, 1, 1 });
            },
            "its run-length data goes on past its last row" },
        { "BMP literal cut short",
            [] {
                // The run 4, 1 fills the first coded row without ending it. The literal then
                // promises 4 indices, but the data stops after 2, still in row 2.
                return RunLengths({ 4, 1, 0, 4, 1, 2 });
            },
            "its run-length data ends inside a code in row 2" },
        { "PCX version", [] { return Patched("card-24.pcx", [](Bytes& f) { f[1] = 4; }); },
            "it is of version 4; only version 5 is read" },
        { "PCX bits", [] { return Patched("card-24.pcx", [](Bytes& f) { f[3] = 4; }); },
            "4 bits per pixel are not read; only 1 and 8" },
        { "PCX planes", [] { return Patched("card-24.pcx", [](Bytes& f) { f[65] = 2; }); },
            "2 planes of 8 bits are not read; only 1 and 3" },
        { "PCX palette mark", [] { return Patched("card-8.pcx", [](Bytes& f) { f[f.size() - 769] = 13; }); },
            "its 256-colour palette at the end does not begin with the mark 12" },
        { "PCX run data cut short",
            [] { return Patched("card-24.pcx", [](Bytes& f) { f.erase(f.end() - 40, f.end()); }); },
            "its run-length data ends in row " },
        { "TGA run-length", [] { return Fixture("refused-rle.tga"); }, "run-length encoded TGA pictures are not read" },
        { "TGA identification field", [] { return Patched("card-24.tga", [](Bytes& f) { f[0] = 4; }); },
            "it has an identification field, which is not read" },
        { "TGA 16 bits", [] { return Patched("card-24.tga", [](Bytes& f) { f[16] = 16; }); },
            "16 bits per pixel are not read; only 24 and 32" },
        { "TGA origin", [] { return Patched("card-24.tga", [](Bytes& f) { f[8] = 1; }); },
            "its colour-map fields or its origin are not 0" },
        { "TGA pixels cut short", [] { return Patched("card-24.tga", [](Bytes& f) { f.resize(40); }); },
            "its pixel data is too short for its rows" },
        { "JPEG cut short", [] { return Patched("photo-444.jpg", [](Bytes& f) { f.resize(f.size() * 3 / 4); }); },
            "its data ends in row " },
        { "JPEG damaged header", [] { return Patched("photo-444.jpg", [](Bytes& f) { f.resize(30); }); },
            "the file ends inside its header" },
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded decoded = Decode(c.make(), kPixelFormatARGB8888);
        EXPECT_FALSE(decoded.ok);
        // An empty reason needs its own check, since an empty prefix would match whatever was
        // said. The other reasons are compared as prefixes, which lets a case leave out a row
        // number that depends on the decoder.
        if (*c.reason == 0)
            EXPECT_EQ(decoded.refusal, "");
        else
            EXPECT_EQ(decoded.refusal.substr(0, std::string(c.reason).size()), c.reason) << decoded.refusal;
    }
}

} // namespace
} // namespace KOLVO::Testing
