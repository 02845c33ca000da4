#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace KOLVO::Testing {

// Runs body in a child process with a mount namespace of its own, where a
// tmpfs of the given size is mounted on folder (which must exist): a small
// disk that fills up, or that ReadOnlyRemount makes read-only, without
// touching the machine's own mounts. Returns the body's result (the child's
// exit status), or nothing when this system gives no such namespace (neither
// root nor user namespaces). The mount ends with the child, so the body
// copies out what the test wants to see.
std::optional<int> InPrivateTmpfs(const std::string& folder, size_t bytes, const std::function<int()>& body);

// Inside InPrivateTmpfs: makes the tmpfs read-only; false when it cannot.
bool ReadOnlyRemount(const std::string& folder);
// Writes a file of zeros below folder until the file system is full.
void FillUp(const std::string& folder);

} // namespace KOLVO::Testing
