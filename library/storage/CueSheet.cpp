/*
 * Reads the text of a cue sheet into a CueSheet: its files in order, and the tracks with their
 * mode, sector size and positions in frames. ParseCueSheet checks the text as a whole, cuts it
 * into lines and feeds them to one Parser, whose Line picks the handler for the command. The
 * handlers check a new entry against what came before, using state kept for the current track and
 * file. A track or file is judged complete when the next one begins, so Finish must run to judge
 * the last. Parsing stops at the first fault, with the reason in problem.
 */
#include "storage/CueSheet.h"

#include <algorithm>

namespace KOLVO {

namespace {

constexpr unsigned kMaxTrack = 99;
constexpr unsigned kMaxIndex = 99;
constexpr uint32_t kFramesPerSecond = 75;

struct ModeName {
    const char* name;
    CueSheet::Mode mode;
    uint32_t sectorSize;
};

// Matched whole against the upper-cased word, so the names here must be in capitals. Modes marked
// Other pass the parser too and are told apart in the sheet by their sector size alone.
const ModeName kModes[] = {
    { "AUDIO", CueSheet::Mode::Audio, 2352 },
    { "MODE1/2048", CueSheet::Mode::Mode1Cooked, 2048 },
    { "MODE1/2352", CueSheet::Mode::Mode1Raw, 2352 },
    { "MODE2/2048", CueSheet::Mode::Mode2Cooked, 2048 },
    { "MODE2/2336", CueSheet::Mode::Mode2Headerless, 2336 },
    { "MODE2/2352", CueSheet::Mode::Mode2Raw, 2352 },
    { "MODE2/2324", CueSheet::Mode::Other, 2324 },
    { "CDG", CueSheet::Mode::Other, 2448 },
    { "CDI/2336", CueSheet::Mode::Other, 2336 },
    { "CDI/2352", CueSheet::Mode::Other, 2352 },
};

// Texts about the disc that say nothing of where its data lies.
const char* const kTextCommands[] = { "REM", "CATALOG", "CDTEXTFILE", "TITLE", "PERFORMER", "SONGWRITER", "COMPOSER",
    "ARRANGER", "MESSAGE", "ISRC", "FLAGS", "DISC_ID", "GENRE", "TOC_INFO1", "TOC_INFO2", "UPC_EAN", "SIZE_INFO" };

std::string Upper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return upper;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A whole number of at most digits decimal digits.
bool ParseNumber(std::string_view text, size_t digits, uint32_t& value)
{
    // The digit limit also rules out overflow: callers pass 2 or 3, so a value is at most 999. An
    // empty field fails, which makes "::" no time.
    if (text.empty() || text.size() > digits)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint32_t(c - '0');
    }
    return true;
}

// "mm:ss:ff" as frames. Minutes may pass the 99 of a disc: sheets of large
// cooked tracks count on.
bool ParseTime(std::string_view text, uint32_t& frames)
{
    size_t first = text.find(':');
    size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        return false;
    uint32_t minutes = 0, seconds = 0, frame = 0;
    if (!ParseNumber(text.substr(0, first), 3, minutes)
        || !ParseNumber(text.substr(first + 1, second - first - 1), 2, seconds)
        || !ParseNumber(text.substr(second + 1), 2, frame) || seconds >= 60 || frame >= kFramesPerSecond)
        return false;
    // "02:30:10" gives (2 * 60 + 30) * 75 + 10 = 11260. The largest time accepted, "999:59:74",
    // gives 4499999, far inside 32 bits.
    frames = (minutes * 60 + seconds) * kFramesPerSecond + frame;
    return true;
}

// Refers to the caller's sheet and problem, so both must outlive it. The track or file being read
// is the last one in the sheet's lists; the members here hold what the sheet does not record but
// the checks on later lines need.
class Parser {
public:
    Parser(CueSheet& sheet, std::string& problem)
        : m_sheet(sheet)
        , m_problem(problem)
    {
    }

    bool Line(std::string_view line, size_t number);
    bool Finish();

private:
    bool Fail(const std::string& text)
    {
        m_problem = "is wrong at line " + std::to_string(m_line) + ": " + text;
        return false;
    }
    // Moves the reported line back to where the unfinished entry began, since what it lacks shows
    // only further on.
    bool FailAt(size_t line, const std::string& text)
    {
        m_line = line;
        return Fail(text);
    }
    bool Split(std::string_view line, std::vector<std::string_view>& words);
    bool CloseFile();
    bool CloseTrack();
    bool File(const std::vector<std::string_view>& words);
    bool Track(const std::vector<std::string_view>& words);
    bool Index(const std::vector<std::string_view>& words);
    bool Gap(const std::vector<std::string_view>& words, bool before);

    CueSheet& m_sheet;
    std::string& m_problem;
    size_t m_line { 0 };
    bool m_fileHasTrack { false };
    // Of the track being read.
    bool m_hasStart { false };
    bool m_hasIndex { false };
    bool m_hasPregap { false };
    bool m_hasPostgap { false };
    // Has meaning only while m_hasIndex is set, as a new track does not reset it; the same goes
    // for m_lastPosition.
    unsigned m_lastIndex { 0 };
    uint32_t m_lastPosition { 0 };
    // The last index position in the current file, which the next track
    // may not come before.
    uint32_t m_filePosition { 0 };
};

// The words are views into line and last no longer than its text. A quote counts just at the start
// of a word: FILE "My Disc.bin" BINARY gives three words, the name without its quotes, while a
// quote inside a word is an ordinary character. An empty pair of quotes gives an empty word, which
// File refuses as a name.
bool Parser::Split(std::string_view line, std::vector<std::string_view>& words)
{
    size_t at = 0;
    while (at < line.size()) {
        if (IsBlank(line[at])) {
            ++at;
            continue;
        }
        if (line[at] == '"') {
            size_t end = line.find('"', at + 1);
            if (end == std::string_view::npos)
                return Fail("a quoted name has no closing quote");
            words.push_back(line.substr(at + 1, end - at - 1));
            at = end + 1;
            continue;
        }
        size_t end = at;
        while (end < line.size() && !IsBlank(line[end]))
            ++end;
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return true;
}

// m_hasStart belongs to the last track in the sheet, so this must run before a new track clears
// it.
bool Parser::CloseTrack()
{
    if (m_sheet.tracks.empty() || m_hasStart)
        return true;
    const CueSheet::Track& track = m_sheet.tracks.back();
    return FailAt(track.line, "TRACK " + std::to_string(track.number) + " has no INDEX 01");
}

bool Parser::CloseFile()
{
    if (m_sheet.files.empty() || m_fileHasTrack)
        return true;
    const CueSheet::File& file = m_sheet.files.back();
    return FailAt(file.line, "the file " + QuotedCueWord(file.name) + " holds no track");
}

bool Parser::File(const std::vector<std::string_view>& words)
{
    if (words.size() != 3)
        return Fail("FILE takes a name and a type");
    if (words[1].empty())
        return Fail("FILE names no file");
    // The open track needs its INDEX 01 before the next FILE, so a track with INDEX 00 in one file
    // and INDEX 01 in another is refused.
    if (!CloseTrack() || !CloseFile())
        return false;
    m_sheet.files.push_back({ std::string(words[1]), Upper(words[2]) == "BINARY", m_line });
    m_fileHasTrack = false;
    // Times count from the start of their own file, so the lower bound for the next track's first
    // index goes back to 0.
    m_filePosition = 0;
    return true;
}

bool Parser::Track(const std::vector<std::string_view>& words)
{
    if (words.size() != 3)
        return Fail("TRACK takes a number and a mode");
    if (m_sheet.files.empty())
        return Fail("TRACK comes before any FILE");
    if (!CloseTrack())
        return false;
    uint32_t number = 0;
    if (!ParseNumber(words[1], 2, number) || number < 1 || number > kMaxTrack)
        return Fail("TRACK " + QuotedCueWord(words[1]) + " is no track number (1 to 99)");
    // Numbers must rise through the whole sheet, across files too, but may start above 1 and leave
    // gaps.
    if (!m_sheet.tracks.empty() && number <= m_sheet.tracks.back().number)
        return Fail(
            "TRACK " + std::to_string(number) + " comes after TRACK " + std::to_string(m_sheet.tracks.back().number));
    std::string mode = Upper(words[2]);
    const ModeName* known
        = std::find_if(std::begin(kModes), std::end(kModes), [&](const ModeName& entry) { return mode == entry.name; });
    if (known == std::end(kModes))
        return Fail(QuotedCueWord(words[2]) + " is no track mode");
    CueSheet::Track track;
    track.number = number;
    track.mode = known->mode;
    track.sectorSize = known->sectorSize;
    // The track belongs to the FILE last read. The check above made sure there is one, so the
    // subtraction cannot wrap.
    track.file = m_sheet.files.size() - 1;
    track.line = m_line;
    m_sheet.tracks.push_back(track);
    m_fileHasTrack = true;
    m_hasStart = m_hasIndex = m_hasPregap = m_hasPostgap = false;
    return true;
}

bool Parser::Index(const std::vector<std::string_view>& words)
{
    if (words.size() != 3)
        return Fail("INDEX takes a number and a time (mm:ss:ff)");
    if (m_sheet.tracks.empty())
        return Fail("INDEX comes before any TRACK");
    uint32_t number = 0, position = 0;
    if (!ParseNumber(words[1], 2, number) || number > kMaxIndex)
        return Fail("INDEX " + QuotedCueWord(words[1]) + " is no index number (0 to 99)");
    if (!ParseTime(words[2], position))
        return Fail(QuotedCueWord(words[2]) + " is no time (mm:ss:ff, 75 frames a second)");
    // A track's first index must be 0 or 1; later ones must rise but may skip numbers. INDEX 00
    // followed by INDEX 02 passes here yet fails in CloseTrack, because INDEX 01 can no longer
    // come.
    if (m_hasIndex ? number <= m_lastIndex : number > 1)
        return Fail("INDEX " + std::to_string(number) + " is out of order");
    if (position < (m_hasIndex ? m_lastPosition : m_filePosition))
        return Fail("INDEX " + std::to_string(number) + " lies before the index it follows");
    CueSheet::Track& track = m_sheet.tracks.back();
    // begin is the position of the first index, start that of INDEX 01. With INDEX 00 at 00:10:00
    // and INDEX 01 at 00:12:00, begin is 750 and start 900; when INDEX 01 comes first, the two are
    // equal.
    if (!m_hasIndex)
        track.begin = position;
    if (number == 1) {
        track.start = position;
        m_hasStart = true;
    }
    m_hasIndex = true;
    m_lastIndex = number;
    m_lastPosition = m_filePosition = position;
    return true;
}

bool Parser::Gap(const std::vector<std::string_view>& words, bool before)
{
    const char* name = before ? "PREGAP" : "POSTGAP";
    if (words.size() != 2)
        return Fail(std::string(name) + " takes a time (mm:ss:ff)");
    if (m_sheet.tracks.empty())
        return Fail(std::string(name) + " comes before any TRACK");
    bool& seen = before ? m_hasPregap : m_hasPostgap;
    if (seen)
        return Fail(std::string(name) + " is given twice");
    // A PREGAP must stand before the track's first index and a POSTGAP after its INDEX 01. The
    // length is stored in the track by itself and shifts no index position.
    if (before ? m_hasIndex : !m_hasStart)
        return Fail(std::string(name) + (before ? " comes after an INDEX" : " comes before INDEX 01"));
    uint32_t frames = 0;
    if (!ParseTime(words[1], frames))
        return Fail(QuotedCueWord(words[1]) + " is no time (mm:ss:ff, 75 frames a second)");
    (before ? m_sheet.tracks.back().pregap : m_sheet.tracks.back().postgap) = frames;
    seen = true;
    return true;
}

bool Parser::Line(std::string_view line, size_t number)
{
    m_line = number;
    size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    size_t end = at;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    if (at == end)
        return true;
    std::string command = Upper(line.substr(at, end - at));
    // Free texts may hold anything, unbalanced quotes too.
    for (const char* text : kTextCommands)
        if (command == text)
            return true;
    std::vector<std::string_view> words;
    if (!Split(line, words))
        return false;
    if (command == "FILE")
        return File(words);
    if (command == "TRACK")
        return Track(words);
    if (command == "INDEX")
        return Index(words);
    if (command == "PREGAP" || command == "POSTGAP")
        return Gap(words, command == "PREGAP");
    return Fail(QuotedCueWord(command) + " is no cue sheet command");
}

// A sheet without tracks is a fault of the whole, so that message carries no line number.
// Otherwise the last track and file get the check that a following TRACK or FILE would have made.
bool Parser::Finish()
{
    if (m_sheet.tracks.empty()) {
        m_problem = "names no track";
        return false;
    }
    return CloseTrack() && CloseFile();
}

} // namespace

std::string QuotedCueWord(std::string_view word)
{
    constexpr size_t kShown = 60;
    size_t length = word.size();
    if (length > kShown) {
        // Cut between characters, not inside one.
        length = kShown;
        // word[length] is the first byte left out. If it is a UTF-8 continuation byte (10xxxxxx),
        // cutting there would split a character, so the cut moves back: a two-byte character at
        // bytes 59 and 60 is dropped whole and 59 bytes remain.
        while (length > 0 && (uint8_t(word[length]) & 0xC0) == 0x80)
            --length;
    }
    std::string shown;
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and turn
    // into "?".
    for (char c : word.substr(0, length))
        shown += uint8_t(c) < 0x20 || c == 0x7F ? '?' : c;
    if (length < word.size())
        shown += "...";
    return "\"" + shown + "\"";
}

bool ParseCueSheet(std::string_view text, CueSheet& sheet, std::string& problem)
{
    // Emptied first, so nothing of an earlier parse remains. After a failure it may hold the
    // entries read before the fault.
    sheet = CueSheet();
    if (text.size() > kMaxCueSheetBytes) {
        problem = "is too large";
        return false;
    }
    // This also turns away UTF-16 text, where an ASCII character carries a zero byte.
    if (text.find('\0') != std::string_view::npos) {
        problem = "is not text";
        return false;
    }
    // Left in place, the UTF-8 byte-order mark would join the first command's word and make it
    // unknown.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    Parser parser(sheet, problem);
    size_t number = 0;
    while (!text.empty()) {
        size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        // Blank lines are counted too, so the number in a message is the line's place in the text.
        if (!parser.Line(line, ++number))
            return false;
        if (end == std::string_view::npos)
            break;
        // "\r\n" ends one line.
        text.remove_prefix(end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1));
    }
    return parser.Finish();
}

} // namespace KOLVO
