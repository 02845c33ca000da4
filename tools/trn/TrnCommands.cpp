/*
 * Carries out the four trn commands on paths given by the user. Create packs through TarnWriter
 * and then verifies the archive through the handle it wrote with. List and Extract go through
 * MountArchive and work on the mounted root folder, while Verify checks the checksums first and
 * mounts afterwards, either to name the damaged entry or to count what is there. Failures end in
 * Report, whose result is the exit status.
 */
#include "TrnCommands.h"

#include "TarnWriter.h"
#include "storage/ConfinedFolder.h"
#include "storage/File.h"
#include "storage/Folders.h"
#include "storage/Path.h"
#include "storage/RootDirectory.h"
#include "storage/TarnExtractor.h"
#include "storage/TarnFile.h"
#include "storage/TarnStorageDirectory.h"
#include "storage/TarnStorageVolume.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

namespace KOLVO::Trn {

namespace {

// Returns kFailure, so a command can report and leave in one statement.
int Report(const std::string& file, const std::string& problem)
{
    std::fprintf(stderr, "trn: %s: %s\n", file.c_str(), problem.c_str());
    return kFailure;
}

// A command-line path as a storage Path (relative paths below the working
// directory).
Path ArgumentPath(const std::string& argument)
{
    String absolute = ProgramRelativePath(String::FromUtf8(argument));
    Path path;
    String storage = NativeToStoragePath(absolute);
    // A path that cannot be followed comes back as a fresh Path; callers notice by testing Base()
    // before they use it.
    if (storage.IsEmpty() || !path.Navigate(storage))
        return Path();
    return path;
}

// An archive opened for reading and mounted; the root keeps it open.
struct Mounted {
    // Declared before root, so it is released after it: members are destroyed in reverse order.
    RefPointer<TarnFile> file;
    RefPointer<Directory> root;
    // A plain pointer that owns nothing; use it only while root is held.
    TarnStorageVolume* volume { nullptr };
};

// Fills in mounted step by step, so after a false return it may already hold the file but no root.
// The problem text is set on each failing path.
bool MountArchive(const std::string& argument, Mounted& mounted, std::string& problem)
{
    Path path = ArgumentPath(argument);
    if (!path.Base() || !path.IsFile()) {
        problem = "no such archive";
        return false;
    }
    mounted.file = new TarnFile();
    if (!mounted.file->OpenArchive(path, kOpenRead | kOpenShareRead, false)) {
        problem = "not an archive (bad header or size)";
        return false;
    }
    auto* volume = new TarnStorageVolume(mounted.file.Get());
    // Holds the volume while it is being mounted and lets go of it on the failing return; after
    // success the root takes over.
    RefPointer<Object> hold(volume);
    if (!volume->Mount(false, String(u"\u0001") + path.Text(), path.Base())) {
        problem = "the archive's volume or metadata is damaged";
        return false;
    }
    mounted.volume = volume;
    mounted.root = volume->GetRootDirectory();
    return true;
}

// A "." or ".." among the names clears valid, but the names are still returned, so the caller has
// to test valid before walking them.
std::vector<String> SplitInside(const std::string& inside, bool& valid)
{
    std::vector<String> names;
    valid = true;
    for (const String& name : Directory::SplitPath(String::FromUtf8(inside))) {
        if (name == String(u".") || name == String(u".."))
            valid = false;
        names.push_back(name);
    }
    return names;
}

// Civil date of a Windows file time, in UTC.
std::string FormatTime(uint64_t fileTime)
{
    // Padded to 19 characters, the width of a printed time, to keep the columns in line.
    if (fileTime == 0)
        return "-                  ";
    int64_t seconds, nanoseconds;
    UnixFromFileTime(fileTime, seconds, nanoseconds);
    // Rounds down for times before 1970 as well: -1 second gives day -1 with 86399 seconds left,
    // which prints as 1969-12-31 23:59:59.
    int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    int64_t rest = seconds - days * 86400;
    // Days since 1970-01-01 to year, month, day.
    int64_t z = days + 719468;
    // Counts in eras of 400 years (146097 days) with years that begin on 1 March, so a leap day is
    // the last day of its year. 719468 is the number of days from 0000-03-01 to 1970-01-01.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March = 0. Day 11016 (2000-02-29) has z 730484, era 4, doe 146096, yoe 399
    // and doy 365; mp is then 11, day 29 and month 2, and as January and February belong to the
    // next civil year, the year is 399 + 1600 + 1 = 2000.
    int64_t mp = (5 * doy + 2) / 153;
    int64_t day = doy - (153 * mp + 2) / 5 + 1;
    int64_t month = mp < 10 ? mp + 3 : mp - 9;
    int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char text[128];
    std::snprintf(text, sizeof text, "%04" PRId64 "-%02" PRId64 "-%02" PRId64 " %02" PRId64 ":%02" PRId64 ":%02" PRId64,
        year, month, day, rest / 3600, rest / 60 % 60, rest % 60);
    return text;
}

// Each flag has a fixed place, and a dash marks one that is not set: a readable folder gives
// "dr---".
std::string FormatAttributes(uint8_t flags)
{
    std::string text = "-----";
    if (flags & kAttributeDirectory)
        text[0] = 'd';
    if (flags & kAttributeReadable)
        text[1] = 'r';
    if (flags & kAttributeWritable)
        text[2] = 'w';
    if (flags & kAttributePersistent)
        text[3] = 's';
    if (flags & kAttributeHidden)
        text[4] = 'h';
    return text;
}

void PrintEntry(const Descriptor& entry, const std::string& name, bool details)
{
    if (details)
        std::printf("%s %12" PRIu64 "  %s  %s  %s  %s\n", FormatAttributes(entry.attributes).c_str(), entry.size,
            FormatTime(entry.times.creation).c_str(), FormatTime(entry.times.lastAccess).c_str(),
            FormatTime(entry.times.lastWrite).c_str(), name.c_str());
    else
        std::printf("%s\n", name.c_str());
}

// The columns of a detailed listing, over its first line.
void PrintDetailsHeader()
{
    // The widths repeat those of PrintEntry, FormatAttributes and FormatTime; change them
    // together.
    std::printf("%-5s %12s  %-19s  %-19s  %-19s  %s\n", "attrs", "size", "created (UTC)", "accessed (UTC)",
        "written (UTC)", "name");
}

// Prints a folder before its contents and hands its path down as the prefix: "Menu" under "Data/"
// prints as "Data/Menu/", and its files follow as "Data/Menu/...".
void ListFolder(Directory& folder, const std::string& prefix, bool details)
{
    BasicSet<Descriptor> entries;
    folder.Enumerate(u"*", entries);
    // Taken by copy, because the attributes are replaced before printing.
    for (Descriptor entry : entries) {
        std::string name = prefix + entry.name.ToUtf8();
        entry.attributes = StoredAttributes(folder, entry.name, entry.attributes);
        PrintEntry(entry, entry.IsDirectory() ? name + "/" : name, details);
        if (!entry.IsDirectory())
            continue;
        if (RefPointer<Directory> sub = folder.ChildDirectory(entry.name))
            ListFolder(*sub, name + "/", details);
    }
}

// Running totals that CountEntries passes through its whole recursion. The folder it starts from
// is not counted, so an archive with one file at the top has 1 file and 0 folders.
struct Tally {
    uint64_t files { 0 };
    uint64_t folders { 0 };
    uint64_t bytes { 0 };
};

// The files and folders below a folder, and the files' sizes.
void CountEntries(Directory& folder, Tally& tally)
{
    BasicSet<Descriptor> entries;
    folder.Enumerate(u"*", entries);
    for (const Descriptor& entry : entries) {
        if (!entry.IsDirectory()) {
            ++tally.files;
            tally.bytes += entry.size;
            continue;
        }
        ++tally.folders;
        if (RefPointer<Directory> sub = folder.ChildDirectory(entry.name))
            CountEntries(*sub, tally);
    }
}

} // namespace

int Create(const std::string& archive, const std::string& folder)
{
    Path source = ArgumentPath(folder);
    RefPointer<Directory> tree = source.Base() ? source.OpenDirectory(false) : nullptr;
    // Settled before the target is opened, so a wrong folder name neither creates nor empties an
    // archive.
    if (!tree || !source.IsDirectory())
        return Report(folder, "no such folder");
    Path target = ArgumentPath(archive);
    if (!target.Base())
        return Report(archive, "the archive's folder does not exist");
    // Reading is asked for too, because the check at the end goes through this same handle.
    RefPointer<File> file = target.OpenFile(kOpenRead | kOpenWrite, true);
    if (!file)
        return Report(archive, "cannot create the archive");
    TarnWriter writer;
    // The target's full name lets the writer leave the archive out when it lies inside the folder
    // being packed.
    if (!writer.Pack(*tree, *file, target.FullText(true))) {
        // Lets go of the handle before the incomplete archive is removed.
        file = nullptr;
        target.Remove(true);
        return Report(archive, writer.Problem());
    }
    // Read back what was written before calling it done.
    RefPointer<TarnFile> check(new TarnFile());
    if (!check->OpenArchive(file.Get(), kOpenRead, false) || !check->Verify())
        return Report(archive, "the written archive does not verify");
    return kSuccess;
}

int List(const std::string& archive, const std::string& inside, bool details)
{
    Mounted mounted;
    std::string problem;
    if (!MountArchive(archive, mounted, problem))
        return Report(archive, problem);
    bool valid;
    std::vector<String> names = SplitInside(inside, valid);
    if (!valid)
        return Report(archive, inside + ": no such entry");
    RefPointer<Directory> folder = mounted.root;
    // Goes down one name at a time. A file is accepted only as the last name; one in the middle
    // fails the folder test and ends as "no such entry".
    for (size_t i = 0; folder && i < names.size(); ++i) {
        bool last = i + 1 == names.size();
        if (last && folder->IsChildFile(names[i])) {
            if (details)
                PrintDetailsHeader();
            BasicSet<Descriptor> entries;
            folder->Enumerate(names[i], entries);
            for (Descriptor entry : entries) {
                entry.attributes = StoredAttributes(*folder, entry.name, entry.attributes);
                PrintEntry(entry, inside, details);
            }
            return kSuccess;
        }
        BasicArray<String> one { names[i] };
        folder = folder->IsDirectory(one) ? folder->ChildDirectory(names[i]) : nullptr;
    }
    if (!folder)
        return Report(archive, inside + ": no such entry");
    // The path is printed as the user typed it, with one "/" added if it lacks one: "Data" and
    // "Data/" both give "Data/". Without names the listing starts at the root and needs no prefix.
    std::string prefix = names.empty() ? std::string() : inside;
    if (!prefix.empty() && prefix.back() != '/')
        prefix.push_back('/');
    if (details)
        PrintDetailsHeader();
    ListFolder(*folder, prefix, details);
    return kSuccess;
}

int Extract(const std::string& archive, const std::string& folder, const std::vector<std::string>& selection)
{
    Mounted mounted;
    std::string problem;
    if (!MountArchive(archive, mounted, problem))
        return Report(archive, problem);
    std::string native = ProgramRelativePath(String::FromUtf8(folder)).ToUtf8();
    // Opened only after the archive has mounted, so a bad archive does not leave a new folder
    // behind.
    std::unique_ptr<ConfinedFolder> target = ConfinedFolder::Open(native, true, problem);
    if (!target)
        return Report(folder, "cannot create the folder: " + problem);
    // The callback prints a line for each problem the extractor hands it; the exit status comes
    // from the extractor's return value instead.
    TarnExtractor extractor(
        folder, [&archive](const std::string& entry, const std::string& why) { Report(archive, entry + ": " + why); });
    if (selection.empty())
        return extractor.ExtractFolder(*mounted.root, *target, std::string()) ? kSuccess : kFailure;
    bool ok = true;
    for (const std::string& item : selection)
        ok = extractor.ExtractPath(*mounted.root, *target, item) && ok;
    return ok ? kSuccess : kFailure;
}

namespace {

// The entry whose chunk starts at position, as a path, or empty.
std::string EntryAt(const MonolithTreeDirectory& entry, TarnChunk& chunk, uint64_t position, const std::string& prefix)
{
    uint32_t index = 0;
    for (const MonolithTreeEntry* child : entry.entries) {
        // The index has to advance for files as well as folders to stay in step with the entries.
        RefPointer<TarnChunk> sub = chunk.GetChild(index++, 0);
        if (!sub)
            return std::string();
        std::string name = prefix + child->name.ToUtf8();
        if (sub->HeaderPosition() == position)
            return name;
        if (child->IsDirectory() && position > sub->HeaderPosition() && position < sub->HeaderPosition() + sub->Size())
            return EntryAt(*static_cast<const MonolithTreeDirectory*>(child), *sub, position, name + "/");
    }
    return std::string();
}

} // namespace

int Verify(const std::string& archive)
{
    Path path = ArgumentPath(archive);
    if (!path.Base() || !path.IsFile())
        return Report(archive, "no such archive");
    RefPointer<TarnFile> file(new TarnFile());
    if (!file->OpenArchive(path, kOpenRead | kOpenShareRead, false))
        return Report(archive, "not an archive (bad header or size)");
    RefPointer<TarnChunk> damaged;
    uint64_t checksums = 0;
    if (!file->Verify(&damaged, &checksums)) {
        // Room enough for the largest values: two 5-digit halves and a 20-digit offset make 58
        // characters.
        char where[96];
        uint32_t tag = damaged ? damaged->Tag() : 0;
        // Shows the tag's low half first, as the header stores it: 0x00020001 prints as (1,2).
        std::snprintf(where, sizeof where, "damaged chunk (%u,%u) at offset %" PRIu64, tag & 0xFFFF, tag >> 16,
            damaged ? damaged->HeaderPosition() : 0);
        std::string problem = where;
        Mounted mounted;
        std::string ignored;
        // The entry's name is an extra. If the damaged archive does not mount, the reason is
        // dropped and the chunk's tag and offset are reported alone.
        if (damaged && damaged->Parent() && MountArchive(archive, mounted, ignored)) {
            auto* root = static_cast<TarnStorageDirectory*>(mounted.root.Get());
            std::string entry = EntryAt(*root->Entry(), *root->Chunk(), damaged->HeaderPosition(), std::string());
            // Empty when the chunk is not an entry below the root, such as the tree or the
            // information chunk.
            if (!entry.empty())
                problem += " (" + entry + ")";
        }
        return Report(archive, problem);
    }
    // Matching checksums do not prove that the volume and its tree can be read, so the archive is
    // mounted as well.
    Mounted mounted;
    std::string problem;
    if (!MountArchive(archive, mounted, problem))
        return Report(archive, problem);
    Tally tally;
    CountEntries(*mounted.root, tally);
    std::printf("%s: ok: %" PRIu64 " checksum%s good; %" PRIu64 " file%s (%" PRIu64 " bytes) in %" PRIu64
                " folder%s readable\n",
        archive.c_str(), checksums, checksums == 1 ? "" : "s", tally.files, tally.files == 1 ? "" : "s", tally.bytes,
        tally.folders, tally.folders == 1 ? "" : "s");
    return kSuccess;
}

} // namespace KOLVO::Trn
