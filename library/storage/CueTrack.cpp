/*
 * Turns a cue sheet into a DiscTrack for the first track that is not audio. Open runs the steps in
 * order: ReadSheet fills m_sheet and m_names, then Open picks the track, works out m_begin, adds
 * up the sectors that come before it and opens its file. FramesInFile relies on m_begin being
 * filled first. Failures travel as false or null, with the reason already put into the caller's
 * string by Fail or Refuse.
 */
#include "storage/CueTrack.h"

#include "core/TextEncoding.h"
#include "storage/CueSheet.h"
#include "storage/Directory.h"

#include <algorithm>
#include <map>
#include <vector>

namespace KOLVO {

namespace {

// Sector numbers past this are no disc's.
constexpr uint64_t kMaxSector = INT32_MAX;

std::string Quoted(const String& name)
{
    return QuotedCueWord(name.ToUtf8());
}

// Sheets written on Windows hold their names in its code page.
String FileName(const std::string& bytes)
{
    // A U+FFFD in the decoded text is taken as the sign that the bytes were not UTF-8. A lone byte
    // E9, for one, is no UTF-8 sequence but is "é" in code page 1252.
    String name = String::FromUtf8(bytes);
    if (name.Find(char16_t(0xFFFD)) == String::npos)
        return name;
    return FromBytes(bytes.data(), uint32_t(bytes.size()), 1252);
}

// Audio and Other would end up as Cooked as well, but Open has turned both away before it asks.
DiscTrack::Layout LayoutOf(CueSheet::Mode mode)
{
    switch (mode) {
    case CueSheet::Mode::Mode1Raw:
        return DiscTrack::Layout::RawMode1;
    case CueSheet::Mode::Mode2Raw:
        return DiscTrack::Layout::RawMode2;
    case CueSheet::Mode::Mode2Headerless:
        return DiscTrack::Layout::Headerless;
    default:
        break;
    }
    return DiscTrack::Layout::Cooked;
}

class TrackFinder {
public:
    TrackFinder(Directory& folder, std::string& problem)
        : m_folder(folder)
        , m_problem(problem)
    {
    }

    std::unique_ptr<DiscTrack> Open(const String& sheetName);

private:
    bool Fail(const std::string& text)
    {
        m_problem = text;
        return false;
    }
    std::unique_ptr<DiscTrack> Refuse(const std::string& text)
    {
        m_problem = text;
        return nullptr;
    }
    bool ReadSheet(const String& sheetName);
    RefPointer<File> OpenFile(size_t file);
    // The size of a file of the sheet; false when it cannot be had.
    bool FileSize(size_t file, uint64_t& size);
    // The sectors of a track that its file holds.
    bool FramesInFile(size_t track, uint64_t& frames);

    Directory& m_folder;
    std::string& m_problem;
    CueSheet m_sheet;
    // Runs parallel to m_sheet.files, so a track's file index serves both. ReadSheet may replace a
    // single entry, so opens and messages take names from here.
    std::vector<String> m_names;
    // Bytes from the start of its file to where each track begins.
    std::vector<uint64_t> m_begin;
    std::map<size_t, uint64_t> m_sizes;
};

bool TrackFinder::ReadSheet(const String& sheetName)
{
    RefPointer<File> file = m_folder.OpenChildFile(sheetName, kOpenRead | kOpenShareRead, false);
    if (!file)
        return Fail("its cue sheet cannot be opened");
    uint64_t size = file->GetSize();
    if (size > kMaxCueSheetBytes)
        return Fail("its cue sheet is too large");
    std::string text(size_t(size), '\0');
    if (!file->ReadAt(0, size, text.data(), nullptr))
        return Fail("its cue sheet cannot be read");
    std::string wrong;
    if (!ParseCueSheet(text, m_sheet, wrong))
        return Fail("its cue sheet " + wrong);
    for (const CueSheet::File& entry : m_sheet.files) {
        String name = FileName(entry.name);
        // Only a name of the sheet's own folder: nothing that walks elsewhere.
        if (!Directory::IsEntryName(name))
            return Fail("its cue sheet names the file " + Quoted(name) + ", which does not lie beside it");
        m_names.push_back(name);
    }
    // Owners rename an image's pair after its sheet was written: a sheet of
    // one file whose file is gone reads the .bin named after the sheet.
    String own = sheetName.Substring(0, sheetName.Length() - 4) + u".bin";
    // The four characters cut off above are the extension: "disc.cue" looks for "disc.bin". When
    // that is missing too, the sheet's name stays and OpenFile reports it.
    if (m_names.size() == 1 && !m_folder.Exists(m_names[0]) && m_folder.IsChildFile(own))
        m_names[0] = own;
    return true;
}

RefPointer<File> TrackFinder::OpenFile(size_t file)
{
    const String& name = m_names[file];
    if (!m_folder.IsChildFile(name)) {
        Fail(m_folder.Exists(name) ? "its cue sheet names " + Quoted(name) + ", which is a folder"
                                   : "the file " + Quoted(name) + " its cue sheet names is missing");
        return nullptr;
    }
    RefPointer<File> opened = m_folder.OpenChildFile(name, kOpenRead | kOpenShareRead, false);
    if (!opened)
        Fail("the file " + Quoted(name) + " its cue sheet names cannot be opened");
    return opened;
}

bool TrackFinder::FileSize(size_t file, uint64_t& size)
{
    auto known = m_sizes.find(file);
    if (known != m_sizes.end()) {
        size = known->second;
        return true;
    }
    // A sound file's length in sectors is not its size.
    if (!m_sheet.files[file].binary)
        return Fail("its data track follows the file " + Quoted(m_names[file])
            + ", which is not BINARY, so where the track lies is unknown");
    RefPointer<File> opened = OpenFile(file);
    if (!opened)
        return false;
    size = m_sizes[file] = opened->GetSize();
    return true;
}

// A track followed by another in the same file ends where that one begins, so the indexes suffice
// and no file is opened. The last track of a file needs the file's size. A trailing part of a
// sector is dropped, and a file that ends before the track gives 0 rather than a wrapped
// difference.
bool TrackFinder::FramesInFile(size_t track, uint64_t& frames)
{
    const CueSheet::Track& here = m_sheet.tracks[track];
    if (track + 1 < m_sheet.tracks.size() && m_sheet.tracks[track + 1].file == here.file) {
        frames = m_sheet.tracks[track + 1].begin - here.begin;
        return true;
    }
    uint64_t size = 0;
    if (!FileSize(here.file, size))
        return false;
    frames = size > m_begin[track] ? (size - m_begin[track]) / here.sectorSize : 0;
    return true;
}

std::unique_ptr<DiscTrack> TrackFinder::Open(const String& sheetName)
{
    if (!ReadSheet(sheetName))
        return nullptr;
    const std::vector<CueSheet::Track>& tracks = m_sheet.tracks;
    size_t data = 0;
    while (data < tracks.size() && tracks[data].mode == CueSheet::Mode::Audio)
        ++data;
    if (data == tracks.size())
        return Refuse("its cue sheet names no data track");
    const CueSheet::Track& track = tracks[data];
    if (track.mode == CueSheet::Mode::Other)
        return Refuse("its data track, TRACK " + std::to_string(track.number) + ", holds no sectors of 2048 bytes");
    if (!m_sheet.files[track.file].binary)
        return Refuse("its data track lies in " + Quoted(m_names[track.file]) + ", which is not BINARY");

    // Tracks that share a file follow one another in it, each in sectors
    // of its own size.
    for (size_t i = 0; i < tracks.size(); ++i) {
        // Sector sizes may differ within a file, so byte offsets build on the track before. With
        // tracks beginning at 0, 1000 and 1500 in sectors of 2352, 2048 and 2048 bytes, the
        // offsets are 0, 2352000 and 2352000 + 500 * 2048 = 3376000.
        bool first = i == 0 || tracks[i].file != tracks[i - 1].file;
        m_begin.push_back(first
                ? uint64_t(tracks[i].begin) * tracks[i].sectorSize
                : m_begin[i - 1] + uint64_t(tracks[i].begin - tracks[i - 1].begin) * tracks[i - 1].sectorSize);
    }

    // The disc counts its sectors from the first track's INDEX 01, gaps
    // the files leave out included.
    uint64_t sector = 0;
    if (data > 0) {
        for (size_t i = 0; i < data; ++i) {
            uint64_t frames = 0;
            if (!FramesInFile(i, frames))
                return nullptr;
            sector += tracks[i].pregap + frames + tracks[i].postgap;
            if (sector > kMaxSector)
                return Refuse("its data track lies further into the disc than a disc reaches");
        }
        // Adds the stretch before the data track's INDEX 01, then takes off the same stretch of
        // the first track. If the first track has INDEX 00 at 0, INDEX 01 at 150 and 10000
        // sectors, and a data track right after it has a PREGAP of 150, the sector is 10000 + 150
        // - 150 = 10000.
        sector += track.pregap + (track.start - track.begin);
        uint64_t lead = tracks[0].pregap + (tracks[0].start - tracks[0].begin);
        // A first file shorter than its sheet claims can leave less than the lead; the unsigned
        // difference would wrap, so 0 is used.
        sector = sector > lead ? sector - lead : 0;
        if (sector > kMaxSector)
            return Refuse("its data track lies further into the disc than a disc reaches");
    }

    RefPointer<File> file = OpenFile(track.file);
    if (!file)
        return nullptr;
    uint64_t size = file->GetSize();
    uint64_t start = m_begin[data] + uint64_t(track.start - track.begin) * track.sectorSize;
    // The track ends at the next one in its file or at the end of the file, whichever comes first,
    // so a cut-off image yields fewer sectors.
    uint64_t end = size;
    if (data + 1 < tracks.size() && tracks[data + 1].file == track.file)
        end = std::min(end, m_begin[data + 1]);
    if (start >= size)
        return Refuse("its data track begins past the end of " + Quoted(m_names[track.file]));
    uint64_t count = end > start ? (end - start) / track.sectorSize : 0;
    if (count == 0)
        return Refuse("its data track has no sectors");
    // The file's reference passes to the track. Both numbers fit 32 bits: the sector was checked
    // above and the count is capped here.
    return std::make_unique<DiscTrack>(std::move(file), start, LayoutOf(track.mode), uint32_t(sector),
        uint32_t(std::min<uint64_t>(count, kMaxSector)));
}

} // namespace

std::unique_ptr<DiscTrack> OpenCueTrack(Directory& folder, const String& sheetName, std::string& problem)
{
    return TrackFinder(folder, problem).Open(sheetName);
}

} // namespace KOLVO
