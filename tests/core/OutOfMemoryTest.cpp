/*
 * Checks that the installed new handler throws std::bad_alloc with a fixed text.
 */
#include "core/OutOfMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(OutOfMemory, FailedAllocationRaisesTheRuntimesException)
{
    std::new_handler previous = std::get_new_handler();
    KOLVO::InstallOutOfMemoryHandler();
    std::new_handler handler = std::get_new_handler();
    // Restored before the handler runs, so a failing check cannot leave it installed.
    std::set_new_handler(previous);
    ASSERT_NE(handler, nullptr);
    try {
        handler();
        FAIL() << "the handler returned";
    } catch (const std::bad_alloc& exception) {
        EXPECT_STREQ(exception.what(), "bad allocation");
    }
}

} // namespace
