/*
 * Builds the tree of entries of an ISO 9660 file system from a disc track. ReadDescriptors picks
 * the root folder, preferring a Joliet one, and Read then looks for Rock Ridge only if there is no
 * Joliet. Folders are read breadth first from a queue: ReadFolder splits a folder's bytes into
 * records, ReadRecord turns a record into an entry, and subfolders join the queue. A damaged
 * structure or an exceeded limit generally stops the whole read, with the reason left in the
 * problem string.
 */
#include "storage/CdioTreeReader.h"

#include "storage/Directory.h"
#include "storage/DiscTrack.h"

#include <cdio/iso9660.h>
#include <cdio/logging.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <set>
#include <vector>

namespace KOLVO {

namespace {

constexpr uint32_t kSector = DiscTrack::kSectorSize;
// Limits far beyond any published disc that keep a hostile image from
// costing more than a moment and a little memory.
constexpr size_t kMaxDepth = 64;
constexpr size_t kMaxEntries = size_t(1) << 20;
// In bytes, one folder may take 16 MiB and all folders together 64 MiB. ReadFolder checks both
// before it allocates its buffer.
constexpr uint32_t kMaxFolderSectors = 8192;
constexpr uint32_t kMaxTreeSectors = 32768;
constexpr int kMaxContinuations = 16;
constexpr size_t kMaxNameBytes = 1024;
// The volume descriptors a disc may hold before its terminator.
constexpr uint32_t kMaxDescriptors = 64;
// Counted from the track's first sector, not from the start of the disc.
constexpr uint32_t kFirstDescriptor = 16;

// Offsets inside a directory record. Both-byte-order fields are read in
// their little-endian half, as libcdio does for images that disagree.
constexpr size_t kRecordExtent = 2;
constexpr size_t kRecordSize = 10;
constexpr size_t kRecordTime = 18;
constexpr size_t kRecordFlags = 25;
constexpr size_t kRecordNameLength = 32;
constexpr size_t kRecordName = 33;

constexpr uint8_t kFlagHidden = 0x01;
constexpr uint8_t kFlagDirectory = 0x02;
constexpr uint8_t kFlagAssociated = 0x04;
constexpr uint8_t kFlagMultiExtent = 0x80;

uint32_t Little32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Rounds up, so 2049 bytes take 2 sectors and 0 bytes take none.
uint32_t SectorsFor(uint64_t size)
{
    return uint32_t((size + kSector - 1) / kSector);
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string Join(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

// The file system's name of a folder in messages: "the root folder" or
// the folder's path inside the image.
std::string FolderName(const std::string& path)
{
    return path.empty() ? std::string("the root folder") : "the folder " + Quoted(path);
}

// A name without its version (";1") and, for a plain name without an
// extension, without the dot before it.
String WithoutVersion(String name, bool plain)
{
    // Cuts at the last semicolon, then drops the dot if plain: "README.;1" becomes "README." and
    // then "README". Joliet names pass false for plain and keep such a dot.
    uint32_t semicolon = name.FindLast(u';');
    if (semicolon != String::npos)
        name = name.Substring(0, semicolon);
    if (plain && name.Length() > 1 && name[name.Length() - 1] == u'.')
        name = name.Substring(0, name.Length() - 1);
    return name;
}

DirectoryElement::Times RecordTimes(const uint8_t* record)
{
    DirectoryElement::Times times;
    struct tm stamp;
    std::memset(&stamp, 0, sizeof stamp);
    // A date that cannot be converted leaves the times at their defaults instead of failing the
    // entry. With false the library gives the time in UTC, which is what timegm expects.
    if (!iso9660_get_dtime(reinterpret_cast<const iso9660_dtime_t*>(record + kRecordTime), false, &stamp))
        return times;
    time_t seconds = ::timegm(&stamp);
    if (seconds == time_t(-1))
        return times;
    times.creation = times.lastAccess = times.lastWrite = FileTimeFromUnix(int64_t(seconds), 0);
    return times;
}

// What the Rock Ridge entries of a record say.
struct RockEntries {
    std::string name;
    bool named { false };
    // Set while the last name piece announced another one, so that ReadSystemUse appends the next
    // piece instead of ignoring it.
    bool nameOpen { false };
    // The record stands for a folder moved elsewhere to keep the tree
    // shallow; the folder is shown where it came from.
    bool relocated { false };
    // The record stands in for a folder whose real data begins at childSector.
    bool childLink { false };
    uint32_t childSector { 0 };
    bool link { false };
};

// A folder waiting to be read. The entry points into the tree, which owns it; sector and size come
// from the disc and are not checked until ReadFolder runs.
struct Place {
    DiscEntry* entry;
    uint32_t sector;
    uint32_t size;
    size_t depth;
    std::string path;
};

class TreeReader {
public:
    TreeReader(const DiscTrack& image, std::string& problem)
        : m_image(image)
        , m_problem(problem)
    {
    }

    bool Read(CdioTree& tree);

private:
    // Returns false so that a caller can record the reason and give up in one statement.
    bool Fail(const std::string& text)
    {
        m_problem = text;
        return false;
    }
    bool ReadDescriptors(const uint8_t*& root, String& label);
    bool ReadFolder(const Place& place, std::deque<Place>& pending);
    bool ReadRecord(const uint8_t* record, size_t length, const Place& place, std::unique_ptr<DiscEntry>& entry,
        uint8_t& flags, uint32_t& folderSector, uint32_t& folderSize, bool& skip);
    bool ReadSystemUse(const uint8_t* area, size_t length, RockEntries& rock, int hops, const std::string& where);
    bool ReadRelocatedFolder(uint32_t sector, uint32_t& size, const std::string& where);
    bool CheckExtent(uint32_t sector, uint64_t size, const std::string& what);

    const DiscTrack& m_image;
    std::string& m_problem;
    bool m_joliet { false };
    bool m_rock { false };
    // Bytes to pass over before the Rock Ridge entries of each record, as announced in the root
    // folder.
    size_t m_skip { 0 };
    // The first sector of each folder met so far, the root included. A second arrival at one means
    // a loop or a shared folder, and ReadFolder refuses it.
    std::set<uint32_t> m_folders;
    size_t m_entries { 0 };
    uint32_t m_treeSectors { 0 };
    // Both descriptors are kept as members because the root pointer from ReadDescriptors points
    // into one of them and is used after that method returns.
    uint8_t m_primary[kSector];
    uint8_t m_supplementary[kSector];
};

bool TreeReader::ReadDescriptors(const uint8_t*& root, String& label)
{
    uint32_t first = m_image.FirstSector() + kFirstDescriptor;
    if (first >= m_image.EndSector())
        return Fail("it is too short to hold a file system");
    if (!m_image.ReadSectors(first, 1, m_primary))
        return Fail("its volume descriptor cannot be read");
    const auto* primary = reinterpret_cast<const iso9660_pvd_t*>(m_primary);
    if (iso9660_get_pvd_type(primary) != ISO_VD_PRIMARY
        || std::strncmp(iso9660_get_pvd_id(primary), ISO_STANDARD_ID, strlen(ISO_STANDARD_ID)) != 0)
        return Fail("it holds no ISO 9660 file system");
    // Sector numbers in the file system are handed to the track unconverted, which holds only when
    // a block is one sector.
    if (iso9660_get_pvd_block_size(primary) != int(kSector))
        return Fail("its file system uses blocks of another size than its sectors");
    // The library allocates this string, so it is freed here once copied into the label.
    if (char* id = iso9660_get_volume_id(primary)) {
        label = String::FromUtf8(id);
        std::free(id);
    }
    root = m_primary + offsetof(iso9660_pvd_t, root_directory_record);

    // Looks for a Joliet descriptor after the primary one. Running out of readable descriptors is
    // no error: root and label then stay those of the primary.
    for (uint32_t at = first + 1; at < first + kMaxDescriptors; ++at) {
        if (!m_image.ReadSectors(at, 1, m_supplementary))
            break;
        const auto* descriptor = reinterpret_cast<const iso9660_svd_t*>(m_supplementary);
        if (std::strncmp(descriptor->id, ISO_STANDARD_ID, strlen(ISO_STANDARD_ID)) != 0
            || descriptor->type == ISO_VD_END)
            break;
        if (descriptor->type != ISO_VD_SUPPLEMENTARY)
            continue;
        const char* escapes = descriptor->escape_sequences;
        // These three escape sequences mark the Joliet levels; a supplementary descriptor with
        // another one is passed over.
        if (escapes[0] != '%' || escapes[1] != '/' || (escapes[2] != '@' && escapes[2] != 'C' && escapes[2] != 'E'))
            continue;
        // From here on names are read as UCS-2, and Read no longer looks for Rock Ridge.
        m_joliet = true;
        root = m_supplementary + offsetof(iso9660_svd_t, root_directory_record);
        // The Joliet label is UCS-2, big-endian, padded with blanks.
        String joliet;
        for (size_t i = 0; i + 1 < sizeof descriptor->volume_id; i += 2) {
            // The high byte comes first: 0x00 0x41 gives "A".
            auto unit = char16_t(uint8_t(descriptor->volume_id[i]) << 8 | uint8_t(descriptor->volume_id[i + 1]));
            if (unit == 0)
                break;
            joliet.Append(unit);
        }
        while (!joliet.IsEmpty() && joliet[joliet.Length() - 1] == u' ')
            joliet = joliet.Substring(0, joliet.Length() - 1);
        // A blank Joliet label leaves the primary one in place.
        if (!joliet.IsEmpty())
            label = joliet;
        break;
    }
    return true;
}

// Checks that size bytes starting at a sector lie inside the track. With 4097 bytes at sector 100
// the extent takes 3 sectors, so EndSector must be at least 103.
bool TreeReader::CheckExtent(uint32_t sector, uint64_t size, const std::string& what)
{
    // An empty file occupies nothing, so whatever sector it names is accepted.
    if (size == 0)
        return true;
    // Summed in 64 bits, since a sector near the 32-bit limit would wrap and seem to fit.
    uint64_t end = uint64_t(sector) + SectorsFor(size);
    if (sector < m_image.FirstSector() || sector >= m_image.EndSector())
        return Fail(what + " lies outside the image");
    if (end > m_image.EndSector())
        return Fail(what + " reaches past the end of the image");
    return true;
}

// Finds the size of a folder reached through a Rock Ridge child link, which gives only a sector.
// The sector must begin with a "." record that names this same sector as its own; the size found
// there is checked later by ReadFolder.
bool TreeReader::ReadRelocatedFolder(uint32_t sector, uint32_t& size, const std::string& where)
{
    if (!CheckExtent(sector, 1, where))
        return false;
    uint8_t data[kSector];
    if (!m_image.ReadSectors(sector, 1, data))
        return Fail(where + " cannot be read");
    // A folder's first record is its own ("."), which gives its size.
    size_t length = data[0];
    if (length < kRecordName + 1 || data[kRecordNameLength] != 1 || data[kRecordName] != 0
        || Little32(data + kRecordExtent) != sector)
        return Fail(where + " is damaged");
    size = Little32(data + kRecordSize);
    return true;
}

// Walks a run of Rock Ridge entries, each with a two-letter signature and its own length in the
// third byte, and gathers what they say in rock. It calls itself for continuations, with hops
// counting how deep it is. Signatures it does not know are stepped over.
bool TreeReader::ReadSystemUse(
    const uint8_t* area, size_t length, RockEntries& rock, int hops, const std::string& where)
{
    size_t at = 0;
    while (at + 4 <= length) {
        const uint8_t* entry = area + at;
        size_t size = entry[2];
        // A malformed length ends the walk quietly and keeps what was gathered. Without the lower
        // bound a length of 0 would never advance.
        if (size < 4 || at + size > length)
            break;
        char first = char(entry[0]), second = char(entry[1]);
        if (first == 'S' && second == 'T')
            break;
        if (first == 'N' && second == 'M' && size >= 5) {
            uint8_t flags = entry[4];
            // The current and parent folders' own names are no names.
            if (!(flags & 0x06) && (!rock.named || rock.nameOpen)) {
                rock.name.append(reinterpret_cast<const char*>(entry + 5), size - 5);
                if (rock.name.size() > kMaxNameBytes)
                    return Fail(where + " holds an entry whose name is too long");
                rock.named = true;
                rock.nameOpen = flags & 0x01;
            }
        } else if (first == 'R' && second == 'E') {
            rock.relocated = true;
        } else if (first == 'C' && second == 'L' && size >= 12) {
            rock.childLink = true;
            rock.childSector = Little32(entry + 4);
        } else if (first == 'P' && second == 'X' && size >= 12) {
            uint32_t mode = Little32(entry + 4);
            // The top bits of the POSIX mode give the file type; this value is a symbolic link.
            rock.link = (mode & 0170000) == 0120000;
        } else if (first == 'C' && second == 'E' && size >= 28) {
            // A chain that leads back to itself is refused here at its seventeenth continuation.
            if (hops >= kMaxContinuations)
                return Fail(where + " holds an entry whose Rock Ridge entries continue too often");
            uint32_t sector = Little32(entry + 4), offset = Little32(entry + 12), count = Little32(entry + 20);
            // The run must stay in one sector: at offset 2000, 48 bytes fit and 49 do not.
            // Subtracting avoids a sum that could wrap.
            if (offset >= kSector || count > kSector - offset)
                return Fail(where + " holds an entry whose Rock Ridge entries continue outside their sector");
            if (!CheckExtent(sector, 1, "a continuation of " + where))
                return false;
            uint8_t data[kSector];
            if (!m_image.ReadSectors(sector, 1, data))
                return Fail("a continuation of " + where + " cannot be read");
            if (!ReadSystemUse(data + offset, count, rock, hops + 1, where))
                return false;
        }
        at += size;
    }
    return true;
}

// Turns one record into an entry. The caller has checked that length is at least 34 and stays
// within the buffer. With skip set, entry stays null. For a folder the sector and size are
// returned unchecked, since ReadFolder checks them when the folder's turn comes; a file's extent
// is checked here.
bool TreeReader::ReadRecord(const uint8_t* record, size_t length, const Place& place, std::unique_ptr<DiscEntry>& entry,
    uint8_t& flags, uint32_t& folderSector, uint32_t& folderSize, bool& skip)
{
    std::string where = FolderName(place.path);
    size_t nameLength = record[kRecordNameLength];
    if (kRecordName + nameLength > length)
        return Fail(where + " holds a damaged entry");
    const uint8_t* nameBytes = record + kRecordName;
    flags = record[kRecordFlags];
    skip = false;
    // The folder's own record and its parent's.
    if (nameLength == 1 && (nameBytes[0] == 0 || nameBytes[0] == 1)) {
        skip = true;
        return true;
    }
    if (flags & kFlagAssociated) {
        skip = true;
        return true;
    }

    String name;
    if (m_joliet) {
        if (nameLength % 2)
            return Fail(where + " holds an entry whose Joliet name is damaged");
        for (size_t i = 0; i < nameLength; i += 2)
            name.Append(char16_t(nameBytes[i] << 8 | nameBytes[i + 1]));
        name = WithoutVersion(name, false);
    } else {
        name
            = WithoutVersion(String::FromUtf8(std::string(reinterpret_cast<const char*>(nameBytes), nameLength)), true);
    }

    RockEntries rock;
    if (m_rock) {
        // A name of even length is followed by a padding byte, so the entries start at an even
        // offset: a 4-byte name ends at 37 and they start at 38, a 5-byte name ends at 38 with no
        // padding. m_skip is added to that.
        size_t start = kRecordName + nameLength + (nameLength % 2 ? 0 : 1) + m_skip;
        if (start < length && !ReadSystemUse(record + start, length - start, rock, 0, where))
            return false;
        // Symbolic links are left out of the tree, as are relocated folders at the place they were
        // moved to.
        if (rock.relocated || rock.link) {
            skip = true;
            return true;
        }
        // A Rock Ridge name replaces the plain one as it is, with no version or dot removed.
        if (rock.named)
            name = String::FromUtf8(rock.name);
    }
    std::string shown = Join(place.path, name.ToUtf8());
    // Tested on the final name, whichever scheme supplied it, because lookups in the tree go by
    // it.
    if (!Directory::IsEntryName(name))
        return Fail(where + " holds an entry named " + Quoted(name.ToUtf8()) + ", which is no file name");

    entry = std::make_unique<DiscEntry>();
    entry->name = name;
    entry->hidden = flags & kFlagHidden;
    entry->times = RecordTimes(record);
    uint32_t sector = Little32(record + kRecordExtent);
    uint32_t size = Little32(record + kRecordSize);
    // The placeholder's own sector and size are replaced by those of the real folder, and the
    // directory flag is set so that it is handled as one below.
    if (rock.childLink) {
        sector = rock.childSector;
        if (!ReadRelocatedFolder(sector, size, "the folder " + Quoted(shown)))
            return false;
        flags = uint8_t(flags | kFlagDirectory);
    }
    entry->directory = flags & kFlagDirectory;
    if (entry->directory) {
        if (flags & kFlagMultiExtent)
            return Fail("the folder " + Quoted(shown) + " is damaged");
        folderSector = sector;
        folderSize = size;
        return true;
    }
    if (!CheckExtent(sector, size, "the file " + Quoted(shown)))
        return false;
    entry->size = size;
    // An empty file gets no extent, so its unchecked sector number is not kept.
    if (size)
        entry->extents.push_back({ sector, size });
    return true;
}

// Reads one folder, adds its entries to place.entry and queues its subfolders in pending. The
// extent and the size limits are checked before the buffer is allocated, because the size comes
// straight from the image.
bool TreeReader::ReadFolder(const Place& place, std::deque<Place>& pending)
{
    std::string where = FolderName(place.path);
    if (place.size == 0)
        return Fail(where + " is damaged");
    if (!CheckExtent(place.sector, place.size, where))
        return false;
    uint32_t sectors = SectorsFor(place.size);
    if (sectors > kMaxFolderSectors)
        return Fail(where + " is too large");
    m_treeSectors += sectors;
    if (m_treeSectors > kMaxTreeSectors)
        return Fail("its folders are too large");
    std::vector<uint8_t> data(size_t(sectors) * kSector);
    if (!m_image.ReadSectors(place.sector, sectors, data.data()))
        return Fail(where + " cannot be read");

    std::unique_ptr<DiscEntry> sections;
    size_t at = 0;
    while (at < place.size) {
        size_t length = data[at];
        // For a record at 2100 the sector ends at 4096; for one at exactly 2048 it does too.
        size_t sectorEnd = (at / kSector + 1) * kSector;
        // Records never cross a sector; the rest of a sector is padding.
        if (length == 0) {
            at = sectorEnd;
            continue;
        }
        // The shortest record has its 33 fixed bytes and one byte of name. ReadRecord reads those
        // fields without checking length again.
        if (length < kRecordName + 1 || at + length > sectorEnd || at + length > place.size)
            return Fail(where + " holds a damaged entry");
        std::unique_ptr<DiscEntry> entry;
        uint8_t flags = 0;
        uint32_t folderSector = 0, folderSize = 0;
        bool skip = false;
        if (!ReadRecord(data.data() + at, length, place, entry, flags, folderSector, folderSize, skip))
            return false;
        // Advances before the tests below, so that each continue moves on to the next record.
        at += length;
        if (skip)
            continue;
        // Counts records rather than files: each section and each repeated name adds one.
        if (++m_entries > kMaxEntries)
            return Fail("it holds too many files");
        std::string shown = Join(place.path, entry->name.ToUtf8());

        // A file recorded in sections has one record per section, the last
        // without the flag.
        if (sections) {
            // Sections must follow one another directly under one name; anything else in between
            // means that one is lost.
            if (entry->directory || entry->name != sections->name)
                return Fail("the file " + Quoted(Join(place.path, sections->name.ToUtf8())) + " misses a section");
            sections->size += entry->size;
            // A record's size field has 32 bits, so larger files need sections. Their extents are
            // kept in record order, the order in which CdioFile::Read lays them end to end.
            for (const DiscEntry::Extent& extent : entry->extents)
                sections->extents.push_back(extent);
            if (flags & kFlagMultiExtent)
                continue;
            // The collected entry takes the last record's place, so it keeps the first record's
            // name and times. Moving it leaves sections null for the next file.
            entry = std::move(sections);
        } else if (!entry->directory && (flags & kFlagMultiExtent)) {
            sections = std::move(entry);
            continue;
        }

        if (entry->directory) {
            if (place.depth + 1 > kMaxDepth)
                return Fail("its folders nest deeper than " + std::to_string(kMaxDepth) + " levels");
            if (!m_folders.insert(folderSector).second)
                return Fail("the folder " + Quoted(shown) + " appears twice in its tree");
            // Taken before ownership moves into Add. The folder is queued only when Add accepts
            // it; otherwise its contents are not read.
            DiscEntry* folder = entry.get();
            if (place.entry->Add(std::move(entry)))
                pending.push_back({ folder, folderSector, folderSize, place.depth + 1, shown });
            continue;
        }
        // Older versions of a file repeat its name; the first one is kept.
        place.entry->Add(std::move(entry));
    }
    // The folder ended while the last section was still awaited.
    if (sections)
        return Fail("the file " + Quoted(Join(place.path, sections->name.ToUtf8())) + " misses a section");
    return true;
}

// Reads the descriptors, detects Rock Ridge and then works through the queue of folders until it
// is empty or one fails.
bool TreeReader::Read(CdioTree& tree)
{
    const uint8_t* root = nullptr;
    if (!ReadDescriptors(root, tree.label))
        return false;
    uint32_t rootSector = Little32(root + kRecordExtent);
    uint32_t rootSize = Little32(root + kRecordSize);

    // Rock Ridge announces itself in the root folder's own record.
    if (!m_joliet && CheckExtent(rootSector, 1, "the root folder")) {
        uint8_t data[kSector];
        if (m_image.ReadSectors(rootSector, 1, data)) {
            size_t length = data[0];
            size_t nameLength = data[kRecordNameLength];
            // The root's own record has a 1-byte name, so its Rock Ridge entries normally start at
            // 34.
            size_t start = kRecordName + nameLength + (nameLength % 2 ? 0 : 1);
            if (length <= kSector && start + 7 <= length && data[start] == 'S' && data[start + 1] == 'P'
                && data[start + 4] == 0xBE && data[start + 5] == 0xEF) {
                m_rock = true;
                m_skip = data[start + 6];
            }
        }
    }

    tree.root = std::make_unique<DiscEntry>();
    tree.root->directory = true;
    // Entered before any folder is read, so that a subfolder pointing back at the root is caught.
    m_folders.insert(rootSector);
    std::deque<Place> pending;
    pending.push_back({ tree.root.get(), rootSector, rootSize, 0, std::string() });
    while (!pending.empty()) {
        // Copied, because pop_front destroys the queued one while ReadFolder still needs it.
        Place place = pending.front();
        pending.pop_front();
        if (!ReadFolder(place, pending))
            return false;
    }
    return true;
}

// libcdio writes its complaints about damaged dates and names to standard
// error; the mount reports what matters in its own words instead.
void QuietLog(cdio_log_level_t, const char*)
{
}

} // namespace

// On failure problem holds the reason, and tree may already hold the label and part of the
// entries, so the caller must discard it.
bool ReadCdioTree(const DiscTrack& track, CdioTree& tree, std::string& problem)
{
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler(QuietLog); });
    return TreeReader(track, problem).Read(tree);
}

} // namespace KOLVO
