#pragma once

#include <new>

namespace KOLVO {

// The out-of-memory exception, with the runtime's own text.
class BadAllocation : public std::bad_alloc {
public:
    const char* what() const noexcept override;
};

// Makes a failed allocation raise BadAllocation, for the entry function to
// catch. The C allocator keeps returning null, which its callers check.
void InstallOutOfMemoryHandler();

} // namespace KOLVO
