/*
 * Looks names up in native folders regardless of letter case, using listings kept for the whole
 * process so that a repeated lookup usually costs one stat instead of a folder read. FindCaseless
 * compares a folder's current stamp with the kept one and reads the folder again when they differ
 * or the listing was read too soon after a change. The cache is touched only under the storage
 * lock, whereas the settle time and read counter are atomics used without it. The
 * NativeFolderNames functions bypass the cache.
 */
#include "storage/PosixListingCache.h"

#include "storage/FolderListing.h"
#include "storage/StorageLock.h"

#include <atomic>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>

namespace KOLVO {

namespace {

// File times come from a clock that may advance only once per scheduler tick.
std::atomic<int64_t> g_settle { 100'000'000 };
std::atomic<uint64_t> g_reads { 0 };
constexpr size_t kMaxNames = 1'000'000;
constexpr size_t kMaxFolders = 4096;

int64_t Nanoseconds(const struct timespec& time)
{
    return int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Identifies one state of a folder. Device and inode reveal another folder put at the same path;
// the two times reveal entries added, removed or renamed.
struct Stamp {
    dev_t device {};
    ino_t inode {};
    int64_t written {};
    int64_t changed {};

    bool operator==(const Stamp&) const = default;
};

bool StampOf(const std::string& folder, Stamp& stamp)
{
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    stamp = { info.st_dev, info.st_ino, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim) };
    return true;
}

struct Kept {
    FolderListing names;
    Stamp stamp;
    // Read long enough after the folder's last change to be trusted while
    // the stamp stays.
    bool settled { false };
    // Value of Cache::clock at the last lookup; the smallest one is dropped first.
    uint64_t used { 0 };
};

struct Cache {
    std::unordered_map<std::string, Kept> folders;
    size_t names { 0 };
    uint64_t clock { 0 };

    void Drop(std::unordered_map<std::string, Kept>::iterator entry)
    {
        // names is the total over all kept listings, so entries must be erased through here or the
        // total drifts.
        names -= entry->second.names.Size();
        folders.erase(entry);
    }

    // Makes room for a listing of about that many names.
    void MakeRoom(size_t wanted)
    {
        // The limit on names can be exceeded by one huge listing: for 1,200,000 names everything
        // else is dropped, the loop stops at the empty map and that listing is kept alone.
        while (!folders.empty() && (names + wanted > kMaxNames || folders.size() >= kMaxFolders)) {
            auto oldest = folders.begin();
            for (auto entry = folders.begin(); entry != folders.end(); ++entry)
                if (entry->second.used < oldest->second.used)
                    oldest = entry;
            Drop(oldest);
        }
    }
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

bool ReadListing(const std::string& folder, FolderListing& names)
{
    names.Clear();
    ++g_reads;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    for (const std::string& name : NativeFolderNamesAt(fd))
        names.Add(name);
    ::close(fd);
    return true;
}

} // namespace

std::string FindCaseless(const std::string& folder, const std::string& name)
{
    StorageLockGuard guard;
    Cache& cache = TheCache();
    Stamp now;
    auto kept = cache.folders.find(folder);
    if (!StampOf(folder, now)) {
        if (kept != cache.folders.end())
            cache.Drop(kept);
        return std::string();
    }
    if (kept == cache.folders.end() || !kept->second.settled || !(kept->second.stamp == now)) {
        if (kept != cache.folders.end())
            cache.Drop(kept);
        // Take the time before reading, so that time spent reading does not make the folder's last
        // change look older than it was.
        struct timespec clock { };
        ::clock_gettime(CLOCK_REALTIME, &clock);
        Kept fresh;
        Stamp after;
        if (!ReadListing(folder, fresh.names) || !StampOf(folder, after))
            return std::string();
        int64_t settledBefore = Nanoseconds(clock) - g_settle;
        fresh.stamp = after;
        // A change within the same clock tick could leave the stamp unchanged, so a recent one is
        // not relied on. With the initial 100 ms, a folder written 40 ms before the read is read
        // again at the next lookup; one written 5 s before is kept. Differing stamps mean it
        // changed during the read.
        fresh.settled = now == after && now.written < settledBefore && now.changed < settledBefore;
        cache.MakeRoom(fresh.names.Size());
        // Count the names before the listing is moved into the map.
        cache.names += fresh.names.Size();
        kept = cache.folders.emplace(folder, std::move(fresh)).first;
    }
    kept->second.used = ++cache.clock;
    const std::string* found = kept->second.names.Find(name);
    // Return a copy, because found points into a listing that a later call may drop. Empty means
    // no match.
    return found ? *found : std::string();
}

void ForgetListing(const std::string& folder)
{
    StorageLockGuard guard;
    Cache& cache = TheCache();
    auto kept = cache.folders.find(folder);
    if (kept != cache.folders.end())
        cache.Drop(kept);
}

} // namespace KOLVO

namespace KOLVO {

std::vector<std::string> NativeFolderNamesAt(int folder)
{
    std::vector<std::string> names;
    // The listing reads from a descriptor of its own, which it closes.
    int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On success the stream owns fd and closedir closes it; on failure fd must still be closed
    // here.
    DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!listing) {
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    while (dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    ::closedir(listing);
    return names;
}

std::vector<std::string> NativeFolderNames(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::vector<std::string> names = NativeFolderNamesAt(fd);
    ::close(fd);
    return names;
}

void SetListingSettleTime(int64_t nanoseconds)
{
    g_settle = nanoseconds;
}

uint64_t ListingReads()
{
    return g_reads;
}

} // namespace KOLVO
