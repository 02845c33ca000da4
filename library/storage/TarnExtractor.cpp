/*
 * Copies entries of a mounted archive into a confined target folder, as a whole tree or one path.
 * ExtractPath walks to the named entry, makes each folder on the way and hands the last name to
 * ExtractFile or ExtractFolder; ExtractFolder calls itself for subfolders and ExtractFile for
 * files. A name has to pass IsSafeEntryName before it reaches a ConfinedFolder. Failures go
 * through Fail, which reports and yields false: inside a folder the loop goes on with the next
 * entry, on the way along a path the call ends.
 */
#include "storage/TarnExtractor.h"

#include "storage/File.h"
#include "storage/TarnStorageDirectory.h"

#include <algorithm>
#include <vector>

namespace KOLVO {

namespace {

// Bounds the memory one file takes: 1 << 20 is 1048576 bytes, so a file of 2500000 bytes goes out
// in three writes, the last of 402848.
constexpr uint64_t kCopyBlock = 1 << 20;

} // namespace

TarnExtractor::TarnExtractor(std::string target, Reporter reporter)
    : m_target(std::move(target))
    , m_reporter(std::move(reporter))
{
}

bool TarnExtractor::IsSafeEntryName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return false;
    // "C:" and "C:x" are refused because the drive would replace the target folder; "ab:c" passes,
    // since only a colon right after a first letter counts.
    bool letter = (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z');
    if (name.size() >= 2 && letter && name[1] == ':')
        return false;
    return true;
}

bool TarnExtractor::Fail(const std::string& entry, const std::string& problem)
{
    if (m_reporter)
        m_reporter(entry, problem);
    return false;
}

bool TarnExtractor::FailBelow(const std::string& entry, const std::string& doing, const std::string& problem)
{
    // The prefix "refused" is how a refusal is told from a system error, so message texts that
    // start with it must keep it.
    if (problem.rfind("refused", 0) == 0)
        return Fail(entry, problem);
    return Fail(entry, doing + " below " + m_target + ": " + problem);
}

bool TarnExtractor::ExtractFile(Directory& from, ConfinedFolder& to, const String& name, const std::string& shown)
{
    RefPointer<File> source = from.OpenChildFile(name, kOpenRead | kOpenShareRead, false);
    if (!source)
        return Fail(shown, "cannot read the entry");
    std::string problem;
    std::unique_ptr<ConfinedFile> target = to.NewFile(name.ToUtf8(), problem);
    if (!target)
        return FailBelow(shown, "cannot create the file", problem);
    uint64_t size = source->GetSize();
    // An empty file gives an empty block and skips the loop, yet is still created and finished
    // below.
    std::vector<uint8_t> block(size_t(std::min(size, kCopyBlock)));
    for (uint64_t at = 0; at < size;) {
        uint64_t n = std::min(size - at, kCopyBlock);
        if (!source->ReadAt(at, n, block.data(), nullptr))
            return Fail(shown, "cannot read the entry");
        if (!target->Write(block.data(), size_t(n), problem))
            return FailBelow(shown, "cannot write the file", problem);
        at += n;
    }
    DirectoryElement::Times times;
    from.GetChildTimes(name, times);
    uint8_t flags = 0;
    from.GetChildAttributes(name, flags);
    // A read-only mount masks out the writable bit, so the reported flags alone would make each
    // extracted file read-only; the stored ones replace them where the folder belongs to an
    // archive.
    flags = StoredAttributes(from, name, flags);
    if (!target->Finish(times, !(flags & kAttributeWritable), problem))
        return FailBelow(shown, "cannot write the file", problem);
    return true;
}

bool TarnExtractor::ExtractFolder(Directory& from, ConfinedFolder& to, const std::string& prefix)
{
    BasicSet<Descriptor> entries;
    from.Enumerate(u"*", entries);
    bool ok = true;
    for (const Descriptor& entry : entries) {
        std::string name = entry.name.ToUtf8();
        std::string shown = prefix + name;
        if (!IsSafeEntryName(name)) {
            ok = Fail(shown, "refused: the entry name would leave " + m_target);
            continue;
        }
        if (!entry.IsDirectory()) {
            // The call stands left of && so that it still runs when an earlier entry has failed
            // and ok is already false.
            ok = ExtractFile(from, to, entry.name, shown) && ok;
            continue;
        }
        RefPointer<Directory> sub = from.ChildDirectory(entry.name);
        if (!sub) {
            ok = Fail(shown, "cannot read the entry");
            continue;
        }
        std::string problem;
        std::unique_ptr<ConfinedFolder> made = to.Folder(name, problem);
        if (!made) {
            ok = FailBelow(shown, "cannot create the folder", problem);
            continue;
        }
        ok = ExtractFolder(*sub, *made, shown + "/") && ok;
    }
    return ok;
}

bool TarnExtractor::ExtractPath(Directory& root, ConfinedFolder& target, const std::string& path)
{
    BasicArray<String> names = Directory::SplitPath(String::FromUtf8(path));
    // Checked before the walk, so "a/../b" is answered as a missing entry and no folder is made
    // for it.
    for (const String& name : names)
        if (name == String(u".") || name == String(u".."))
            return Fail(path, "no such entry");
    if (names.empty())
        return Fail(path, "no such entry");
    RefPointer<Directory> from(&root);
    std::unique_ptr<ConfinedFolder> made;
    ConfinedFolder* to = &target;
    std::string shown;
    // Goes through all names but the last: for "a/b/c" it makes a and a/b, and leaves c to the
    // code after the loop.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        std::string name = names[i].ToUtf8();
        shown += name + "/";
        BasicArray<String> one { names[i] };
        if (!from->IsDirectory(one))
            return Fail(path, "no such entry");
        if (!IsSafeEntryName(name))
            return Fail(shown, "refused: the entry name would leave " + m_target);
        from = from->ChildDirectory(names[i]);
        if (!from)
            return Fail(path, "no such entry");
        std::string problem;
        std::unique_ptr<ConfinedFolder> next = to->Folder(name, problem);
        if (!next)
            return FailBelow(shown, "cannot create the folder", problem);
        // next was made through to, which may point at the folder made owns; the assignment
        // destroys that folder, so it comes after the call and to is set anew at once.
        made = std::move(next);
        to = made.get();
    }
    const String& last = names.back();
    BasicArray<String> one { last };
    bool isFile = from->IsChildFile(last);
    if (!isFile && !from->IsDirectory(one))
        return Fail(path, "no such entry");
    std::string name = last.ToUtf8();
    shown += name;
    if (!IsSafeEntryName(name))
        return Fail(shown, "refused: the entry name would leave " + m_target);
    if (isFile)
        return ExtractFile(*from, *to, last, shown);
    RefPointer<Directory> sub = from->ChildDirectory(last);
    std::string problem;
    // Without a readable source folder nothing is created in the target; the two checks below tell
    // which side failed.
    std::unique_ptr<ConfinedFolder> folder = sub ? to->Folder(name, problem) : nullptr;
    if (!sub)
        return Fail(shown, "cannot read the entry");
    if (!folder)
        return FailBelow(shown, "cannot create the folder", problem);
    return ExtractFolder(*sub, *folder, shown + "/");
}

} // namespace KOLVO
