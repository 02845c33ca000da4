/*
 * Collects failed saves in one process-wide list behind a mutex, until TakeFailedSaves hands them
 * over.
 */
#include "app/FailedSaves.h"

#include <mutex>

namespace KOLVO {

namespace {

std::mutex g_mutex;
std::vector<FailedSave> g_failures;

} // namespace

void NoteFailedSave(const String& file, const String& reason)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    for (const FailedSave& failure : g_failures)
        if (failure.file == file)
            return;
    g_failures.push_back({ file, reason });
}

std::vector<FailedSave> TakeFailedSaves()
{
    std::lock_guard<std::mutex> guard(g_mutex);
    std::vector<FailedSave> taken;
    // The swap empties the shared list, so a file taken once can be noted again.
    taken.swap(g_failures);
    return taken;
}

} // namespace KOLVO
