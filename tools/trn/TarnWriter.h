#pragma once

#include "core/String.h"
#include "storage/Directory.h"
#include "storage/File.h"
#include "storage/MonolithTree.h"

#include <map>
#include <string>

namespace KOLVO {

// Packs a folder tree into a new archive in one pass: the tree is scanned
// first, so every chunk's place is known; the bytes are then written in
// order, and the checksums, known only once the data has gone by, are
// filled in at the end. Used by "trn create"; owns nothing beyond the call.
class TarnWriter {
public:
    TarnWriter();
    ~TarnWriter();

    // Writes the archive into the (empty) file. skip names, by its full
    // storage name, a file of the tree that is not packed (the archive
    // itself when it lies inside the folder).
    bool Pack(Directory& source, File& archive, const String& skip);
    // What went wrong, naming the file.
    const std::string& Problem() const { return m_problem; }
    uint64_t FileCount() const { return m_files; }

private:
    struct Placed {
        uint64_t position { 0 };
        uint32_t checksum { 0 };
    };
    class Output;

    bool Scan(Directory& folder, MonolithTreeDirectory& entry, int depth);
    bool WriteDirectory(Output& out, Directory& folder, const MonolithTreeDirectory& entry);
    bool WriteFile(Output& out, Directory& folder, const MonolithTreeFile& entry);
    uint32_t ContainerChecksum(const MonolithTreeDirectory& entry);
    bool Fail(const std::string& problem);

    MonolithTree m_tree;
    String m_skip;
    std::map<const MonolithTreeEntry*, Placed> m_placed;
    std::string m_problem;
    uint64_t m_files { 0 };
};

// The 20 bytes of a chunk header.
void EncodeChunkHeader(uint8_t out[20], uint32_t tag, uint64_t size, bool data, uint32_t checksum);

} // namespace KOLVO
