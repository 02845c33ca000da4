#pragma once

#include "core/String.h"
#include "storage/ConfinedFolder.h"
#include "storage/Directory.h"

#include <functional>
#include <string>

namespace KOLVO {

// Writes entries of a mounted archive below a target folder, and nowhere
// else: names that would leave it ("/", "\", "..", a drive) are refused,
// and so is every entry whose place below the target holds a link or
// something other than what the entry is (ConfinedFolder). Files get their
// times, and read-only files lose their write permission. Each refusal or
// failure goes to the reporter with the entry's path in the archive; the
// rest of the archive is still written. A plain value; it borrows nothing
// beyond its calls.
class TarnExtractor {
public:
    using Reporter = std::function<void(const std::string& entry, const std::string& problem)>;

    // target is the target folder as the user named it, for the messages.
    TarnExtractor(std::string target, Reporter reporter);

    // Every entry of from, below to. False when anything failed.
    bool ExtractFolder(Directory& from, ConfinedFolder& to, const std::string& prefix);
    // The file or folder of the "/"-separated path inside the archive root,
    // with the folders on its way. False when it failed or is not there.
    bool ExtractPath(Directory& root, ConfinedFolder& target, const std::string& path);

    // Whether an entry name may be written below the target folder: one
    // name, without separators, "..", a drive letter or a leading separator.
    static bool IsSafeEntryName(const std::string& name);

private:
    bool ExtractFile(Directory& from, ConfinedFolder& to, const String& name, const std::string& shown);
    bool Fail(const std::string& entry, const std::string& problem);
    // problem from the target folder: a refusal as it stands, an error of
    // the system after what was being done.
    bool FailBelow(const std::string& entry, const std::string& doing, const std::string& problem);

    std::string m_target;
    Reporter m_reporter;
};

} // namespace KOLVO
