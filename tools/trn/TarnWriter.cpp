/*
 * Turns a folder tree into an archive whose chunk sizes are all settled before the first byte is
 * written. Scan records the tree in m_tree; WriteDirectory and WriteFile walk it in the same order
 * and stream headers and data through Output; ContainerChecksum then works upwards from the files'
 * checksums. m_placed ties the steps together: for the entries below the root it keeps header
 * position and checksum until Pack writes the checksums into the file. A writer serves one Pack
 * call, as nothing clears its tree, placements or problem in between.
 */
#include "TarnWriter.h"

#include "storage/TarnFile.h"
#include "storage/TarnStorageVolume.h"

#include <cstring>
#include <vector>
#include <zlib.h>

namespace KOLVO {

namespace {

constexpr size_t kOutputBlock = 4 << 20;
constexpr uint64_t kReadBlock = 1 << 20;

// zlib takes the count as a uInt, which is one reason file data comes here in blocks. A null
// pointer with count 0 yields zlib's starting value, 0, from which each running checksum begins.
uint32_t Crc(uint32_t crc, const void* bytes, uint64_t count)
{
    return uint32_t(crc32(crc, static_cast<const Bytef*>(bytes), uInt(count)));
}

} // namespace

// The tag's low half comes first, each half big-endian: 0x00020001 becomes 00 01 00 02. The size
// includes these 20 bytes, and the checksum sits at offset 16, which is where Pack patches it
// later.
void EncodeChunkHeader(uint8_t out[20], uint32_t tag, uint64_t size, bool data, uint32_t checksum)
{
    PutBigEndian(out, tag & 0xFFFF, 2);
    PutBigEndian(out + 2, tag >> 16, 2);
    PutBigEndian(out + 4, size, 8);
    PutBigEndian(out + 12, data ? 1 : 0, 4);
    PutBigEndian(out + 16, checksum, 4);
}

// Sequential writes gathered into large blocks.
class TarnWriter::Output {
public:
    explicit Output(File& file)
        : m_file(file)
    {
        m_buffer.reserve(kOutputBlock);
    }
    // Fills the buffer exactly to the block size before each flush: with 4194300 bytes waiting, a
    // write of 10 adds 4, flushes, and keeps 6. The last, partly filled block reaches the file
    // only through a final Flush.
    bool Write(const void* bytes, size_t count)
    {
        auto* p = static_cast<const uint8_t*>(bytes);
        while (count) {
            size_t n = std::min(count, kOutputBlock - m_buffer.size());
            m_buffer.insert(m_buffer.end(), p, p + n);
            p += n;
            count -= n;
            if (m_buffer.size() == kOutputBlock && !Flush())
                return false;
        }
        return true;
    }
    // Writes at the file's current position, so nothing else may move that position while packing
    // is under way. An empty buffer succeeds without touching the file.
    bool Flush()
    {
        bool ok = m_buffer.empty() || m_file.Write(m_buffer.size(), m_buffer.data(), nullptr);
        m_position += m_buffer.size();
        m_buffer.clear();
        return ok;
    }
    // Includes the bytes still in the buffer, so it is the archive offset of the next byte even
    // before anything has reached the file.
    uint64_t Position() const { return m_position + m_buffer.size(); }

private:
    File& m_file;
    std::vector<uint8_t> m_buffer;
    uint64_t m_position { 0 };
};

TarnWriter::TarnWriter()
    : m_tree(nullptr, false)
{
    // Pack scans straight into m_tree.Root(), so the root has to be there by then.
    m_tree.Reset();
}

TarnWriter::~TarnWriter() = default;

// Keeps the first problem, which is the most specific one: "cannot open the file" from WriteFile
// survives the broader messages its callers add on the way out. Always returns false, so a caller
// can return it directly.
bool TarnWriter::Fail(const std::string& problem)
{
    if (m_problem.empty())
        m_problem = problem;
    return false;
}

// Adds the folder's entries to the tree in the order Enumerate gives them, descending into each
// folder as it comes. That order becomes the order of the chunks and of the checksums over them.
// The source folder itself is depth 0.
bool TarnWriter::Scan(Directory& folder, MonolithTreeDirectory& entry, int depth)
{
    if (depth >= MonolithTree::kMaxDepth)
        return Fail(folder.GetName(true).ToUtf8() + ": folders nest too deeply");
    BasicSet<Descriptor> listing;
    folder.Enumerate(u"*", listing);
    for (const Descriptor& item : listing) {
        if (item.IsDirectory()) {
            auto* child = new MonolithTreeDirectory(&m_tree, &entry);
            child->name = item.name;
            child->attributes = uint8_t(item.attributes & kAttributeMask);
            entry.entries.push_back(child);
            RefPointer<Directory> sub = folder.ChildDirectory(item.name);
            if (!sub)
                return Fail(folder.GetName(true).ToUtf8() + "/" + item.name.ToUtf8() + ": cannot open the folder");
            if (!Scan(*sub, *child, depth + 1))
                return false;
            continue;
        }
        // The full storage name is compared, so a file of the same name in another folder is still
        // packed.
        String full = folder.GetName(true) + u"/" + item.name;
        if (!m_skip.IsEmpty() && full.EqualsNoCase(m_skip))
            continue;
        auto* child = new MonolithTreeFile(&m_tree, &entry);
        child->name = item.name;
        child->attributes = uint8_t(item.attributes & kAttributeMask & ~kAttributeDirectory);
        // The chunk sizes rest on this size, so WriteFile later holds the file to it.
        child->dataSize = item.size;
        child->times = item.times;
        entry.entries.push_back(child);
        ++m_files;
    }
    return true;
}

// Writes the header with checksum 0 and notes its position, since the checksum is known only after
// the data has passed. The data must be exactly as long as the scan said, or the chunks after it
// would not lie where the sizes in the headers put them.
bool TarnWriter::WriteFile(Output& out, Directory& folder, const MonolithTreeFile& entry)
{
    std::string where = folder.GetName(true).ToUtf8() + "/" + entry.name.ToUtf8();
    uint8_t header[20];
    m_placed[&entry].position = out.Position();
    EncodeChunkHeader(header, TarnStorageVolume::kTagFile, entry.ChunkSize(), true, 0);
    if (!out.Write(header, sizeof header))
        return false;
    RefPointer<File> source = folder.OpenChildFile(entry.name, kOpenRead | kOpenShareRead, false);
    if (!source)
        return Fail(where + ": cannot open the file");
    // No larger than the file needs. For an empty file the block is empty, the loop does not run,
    // and the checksum stays at its starting value.
    std::vector<uint8_t> block(size_t(std::min<uint64_t>(entry.dataSize, kReadBlock)));
    uint32_t crc = Crc(0, nullptr, 0);
    // A file of 2621440 bytes goes through as 1048576, 1048576 and 524288.
    for (uint64_t at = 0; at < entry.dataSize;) {
        uint64_t n = std::min(entry.dataSize - at, kReadBlock);
        if (!source->ReadAt(at, n, block.data(), nullptr))
            return Fail(where + ": the file changed or could not be read while packing");
        crc = Crc(crc, block.data(), n);
        if (!out.Write(block.data(), size_t(n)))
            return false;
        at += n;
    }
    // Catches a file that grew after the scan; without this it would be packed cut off at its old
    // size.
    if (source->GetSize() != entry.dataSize)
        return Fail(where + ": the file changed while packing");
    m_placed[&entry].checksum = crc;
    return true;
}

// Follows the recorded tree, not a new listing, so entries that appeared after the scan are left
// out. It writes the headers of the child folders but not that of the folder it is given; Pack
// writes the root's.
bool TarnWriter::WriteDirectory(Output& out, Directory& folder, const MonolithTreeDirectory& entry)
{
    for (const MonolithTreeEntry* child : entry.entries) {
        if (!child->IsDirectory()) {
            if (!WriteFile(out, folder, *static_cast<const MonolithTreeFile*>(child)))
                return false;
            continue;
        }
        uint8_t header[20];
        m_placed[child].position = out.Position();
        EncodeChunkHeader(header, TarnStorageVolume::kTagDirectory, child->ChunkSize(), false, 0);
        if (!out.Write(header, sizeof header))
            return false;
        RefPointer<Directory> sub = folder.ChildDirectory(child->name);
        // This message counts only when the folder could not be opened or nothing deeper has
        // reported a problem already.
        if (!sub || !WriteDirectory(out, *sub, *static_cast<const MonolithTreeDirectory*>(child)))
            return Fail(folder.GetName(true).ToUtf8() + "/" + child->name.ToUtf8() + ": cannot pack the folder");
    }
    return true;
}

// A folder's checksum covers the 20-byte headers of its direct children, not their data: two files
// make 40 bytes. Those headers carry the children's own checksums, so child folders are worked out
// first. Must run after WriteDirectory, which supplies the files' checksums.
uint32_t TarnWriter::ContainerChecksum(const MonolithTreeDirectory& entry)
{
    uint32_t crc = Crc(0, nullptr, 0);
    for (const MonolithTreeEntry* child : entry.entries) {
        // The reference stays valid through the recursion below, as a std::map does not move its
        // elements.
        Placed& placed = m_placed[child];
        if (child->IsDirectory())
            placed.checksum = ContainerChecksum(*static_cast<const MonolithTreeDirectory*>(child));
        uint8_t header[20];
        // Must use the same tag, size and data flag as the header already in the archive, so that
        // the checksum matches it once patched.
        EncodeChunkHeader(header, child->IsDirectory() ? TarnStorageVolume::kTagDirectory : TarnStorageVolume::kTagFile,
            child->ChunkSize(), !child->IsDirectory(), placed.checksum);
        crc = Crc(crc, header, sizeof header);
    }
    return crc;
}

bool TarnWriter::Pack(Directory& source, File& archive, const String& skip)
{
    m_skip = skip;
    MonolithTreeDirectory& root = *m_tree.Root();
    if (!Scan(source, root, 0))
        return false;
    // Encoded ahead of the writing because its length is part of the volume's size and of the
    // total in the file header.
    std::vector<uint8_t> tree = m_tree.Encode();

    const uint64_t treeChunk = 20 + tree.size();
    const uint64_t informationChunk = 20 + TarnStorageVolume::kInformationSize;
    // The volume's own header, then information, root folder and tree, in the order they are
    // written below.
    const uint64_t volumeChunk = 20 + informationChunk + root.ChunkSize() + treeChunk;
    const uint64_t total = TarnFile::kFileHeaderSize + volumeChunk;
    std::string name = archive.GetName(true).ToUtf8();
    // Output writes from the current position and counts from 0, so the file has to be empty and
    // positioned at its start.
    if (!archive.SetSize(0) || !archive.Seek(0))
        return Fail(name + ": cannot write the archive");

    Output out(archive);
    uint8_t fileHeader[TarnFile::kFileHeaderSize] = { 'T', 'A', 'R', 'N' };
    PutBigEndian(fileHeader + 4, total, 8);
    PutBigEndian(fileHeader + 12, TarnFile::kVersion, 2);
    uint8_t header[20];
    uint8_t information[TarnStorageVolume::kInformationSize] = { 0, 1, 0, 0, 0, 0 };
    out.Write(fileHeader, sizeof fileHeader);
    EncodeChunkHeader(header, TarnStorageVolume::kTagVolume, volumeChunk, false, 0);
    out.Write(header, sizeof header);
    const uint64_t informationAt = out.Position();
    EncodeChunkHeader(header, TarnStorageVolume::kTagInformation, informationChunk, true, 0);
    out.Write(header, sizeof header);
    out.Write(information, sizeof information);
    const uint64_t rootAt = out.Position();
    EncodeChunkHeader(header, TarnStorageVolume::kTagDirectory, root.ChunkSize(), false, 0);
    out.Write(header, sizeof header);
    if (!WriteDirectory(out, source, root))
        return Fail(name + ": cannot write the archive");
    const uint64_t treeAt = out.Position();
    EncodeChunkHeader(header, TarnStorageVolume::kTagTree, treeChunk, true, 0);
    out.Write(header, sizeof header);
    out.Write(tree.data(), tree.size());
    // The flush has to come before the patches, or a block still waiting would land after them
    // with its zero checksums. Comparing the position with the total shows that the sizes worked
    // out beforehand match what was produced.
    if (!out.Flush() || out.Position() != total)
        return Fail(name + ": cannot write the archive");

    // Fill in the checksums, innermost first.
    auto patch = [&](uint64_t position, uint32_t checksum) {
        uint8_t bytes[4];
        PutBigEndian(bytes, checksum, 4);
        return archive.WriteAt(position, 4, bytes, nullptr);
    };
    uint32_t rootChecksum = ContainerChecksum(root);
    // The map's order does not matter, as each patch goes to its own position.
    for (const auto& [entry, placed] : m_placed)
        if (!patch(placed.position + 16, placed.checksum))
            return Fail(name + ": cannot write the archive");
    // For a chunk that holds data, the checksum covers the content without the header.
    uint32_t informationChecksum = Crc(Crc(0, nullptr, 0), information, sizeof information);
    uint32_t treeChecksum = Crc(Crc(0, nullptr, 0), tree.data(), tree.size());
    uint32_t volumeChecksum = Crc(0, nullptr, 0);
    EncodeChunkHeader(header, TarnStorageVolume::kTagInformation, informationChunk, true, informationChecksum);
    volumeChecksum = Crc(volumeChecksum, header, sizeof header);
    EncodeChunkHeader(header, TarnStorageVolume::kTagDirectory, root.ChunkSize(), false, rootChecksum);
    volumeChecksum = Crc(volumeChecksum, header, sizeof header);
    EncodeChunkHeader(header, TarnStorageVolume::kTagTree, treeChunk, true, treeChecksum);
    volumeChecksum = Crc(volumeChecksum, header, sizeof header);
    // The file header's checksum covers just the volume's header. As that holds the volume's
    // checksum, a change in any file's data shows at each level up to the top.
    EncodeChunkHeader(header, TarnStorageVolume::kTagVolume, volumeChunk, false, volumeChecksum);
    uint32_t fileChecksum = Crc(Crc(0, nullptr, 0), header, sizeof header);
    // Offset 16 is the checksum field of a chunk header; the file header has its own at 14, right
    // after the version. The volume's chunk starts where the file header ends.
    bool patched = patch(informationAt + 16, informationChecksum) && patch(rootAt + 16, rootChecksum)
        && patch(treeAt + 16, treeChecksum) && patch(TarnFile::kFileHeaderSize + 16, volumeChecksum)
        && patch(14, fileChecksum);
    if (!patched)
        return Fail(name + ": cannot write the archive");
    return true;
}

} // namespace KOLVO
