/*
 * Installs a new-handler that makes a failing operator new throw BadAllocation rather than plain
 * std::bad_alloc.
 */
#include "core/OutOfMemory.h"

namespace KOLVO {

const char* BadAllocation::what() const noexcept
{
    return "bad allocation";
}

namespace {

void RaiseBadAllocation()
{
    throw BadAllocation();
}

} // namespace

void InstallOutOfMemoryHandler()
{
    std::set_new_handler(RaiseBadAllocation);
}

} // namespace KOLVO
