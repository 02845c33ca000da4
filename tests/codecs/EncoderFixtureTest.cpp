// Pictures written by independent encoders (scripts/make-encoder-fixtures.sh)
// decode as those encoders decode them, or are refused for the reason their
// list gives.
#include "CodecTestSupport.h"

#include "codecs/PixelFormat.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace KOLVO::Testing {
namespace {

// One line of the list. A refused file uses reason and leaves tolerance and alpha at their
// defaults; any other expectation uses tolerance and alpha and leaves reason empty.
struct Entry {
    std::string file;
    std::string expectation;
    int tolerance { 0 };
    bool alpha { true };
    std::string reason;
};

std::vector<Entry> Manifest()
{
    std::vector<Entry> entries;
    std::istringstream lines(ReadText(SourcePath("tests/codecs/fixtures/encoders/MANIFEST")));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        Entry entry;
        words >> entry.file >> entry.expectation;
        // The reason may hold spaces, so it is the whole rest of the line; std::ws first drops the
        // blank that separates it from the word before.
        if (entry.expectation == "refused") {
            std::getline(words >> std::ws, entry.reason);
        } else {
            std::string channels;
            words >> entry.tolerance >> channels;
            entry.alpha = channels == "rgba";
        }
        entries.push_back(entry);
    }
    return entries;
}

// Reverses the order of the rows and keeps the pixels within each row. The bytes must hold width *
// height * 4 of RGBA.
Bytes UpsideDown(const Bytes& rgba, uint32_t width, uint32_t height)
{
    Bytes out;
    for (uint32_t y = height; y-- > 0;)
        out.insert(out.end(), rgba.begin() + ptrdiff_t(y) * width * 4, rgba.begin() + ptrdiff_t(y + 1) * width * 4);
    return out;
}

// The largest difference of the colour channels, and of alpha when asked.
int Difference(const Bytes& a, const Bytes& b, bool alpha)
{
    // No two bytes differ by more than 255, so 256 fails for every tolerance below it.
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (alpha || i % 4 != 3)
            largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

TEST(EncoderFixtures, EachShowsAsItsEncoderDecodesItOrIsRefusedForItsReason)
{
    std::vector<Entry> entries = Manifest();
    ASSERT_FALSE(entries.empty());
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.file);
        Bytes file = Fixture("encoders/" + entry.file);
        Decoded decoded = Decode(file, kPixelFormatARGB8888);
        if (entry.expectation == "refused") {
            EXPECT_FALSE(decoded.ok);
            // The list may give just the start of the message, as only that many characters are
            // compared. A refusal shorter than the listed reason does not match.
            EXPECT_EQ(decoded.refusal.substr(0, entry.reason.size()), entry.reason) << decoded.refusal;
            continue;
        }
        EXPECT_TRUE(decoded.ok) << decoded.refusal;
        // The loop moves on instead of ending the test, so one bad file does not hide the results
        // of those after it.
        if (!decoded.ok)
            continue;
        Bytes reference = Fixture("encoders/" + entry.file + ".rgba");
        if (entry.expectation == "flipped")
            reference = UpsideDown(reference, decoded.width, decoded.height);
        EXPECT_LE(Difference(decoded->Rgba(), reference, entry.alpha), entry.tolerance);
    }
}

} // namespace
} // namespace KOLVO::Testing
