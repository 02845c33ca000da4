#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KOLVO {

// The listings of native folders, kept for the whole process so that
// caseless lookups stay cheap however often they miss. A kept listing is
// read again only when the folder has changed since (its change time, write
// time or identity differ), or when it was read so soon after a change that
// a second change in the same clock tick could have gone unseen. Guarded by
// the storage lock; bounded, the least recently used listings go first.

// The entry of folder whose name equals name ignoring A-Z case (the exact
// name first); empty when there is none.
std::string FindCaseless(const std::string& folder, const std::string& name);

// Drops the listing of folder: this process has just changed it.
void ForgetListing(const std::string& folder);

// The entry names of a native folder (without "." and ".."), by path or
// from an open descriptor of it (which stays open); empty when it cannot be
// read.
std::vector<std::string> NativeFolderNames(const std::string& folder);
std::vector<std::string> NativeFolderNamesAt(int folder);

// For tests: how long after a folder's change a listing of it is trusted
// (100 ms unless set), and how many listings have been read so far.
void SetListingSettleTime(int64_t nanoseconds);
uint64_t ListingReads();

} // namespace KOLVO
