/*
 * Writes timed trace lines to the debugger, a file or both, from one process-wide TraceLog built
 * on first use. A mutex guards that log, while a copy of its mode sits in an atomic so that
 * Tracing can test it without locking. Trace formats a line, sends it to the outputs whose bits
 * are set and then books its own time in spent.
 */
#include "core/Trace.h"

#include "core/Clock.h"
#include "core/Platform.h"

#include <memory>
#include <mutex>

namespace KOLVO {

namespace {

struct TraceLog {
    std::recursive_mutex mutex;
    uint32_t mode { 0 };
    std::unique_ptr<Platform::OutputFile> file;
    std::string path;
    uint32_t start;
    uint32_t spent { 0 };

    TraceLog() { Reset(); }
    // Leaves mode alone, so tracing stays on or off across a reset. Without a data folder the path
    // is empty and Trace opens no file.
    void Reset()
    {
        file.reset();
        std::string folder = Platform::ApplicationDataFolder();
        path = folder.empty() ? std::string() : folder + "/KOLVO Company/KTLTrace.txt";
        start = TimeGetTime();
        spent = 0;
    }
};

TraceLog& Log()
{
    static TraceLog log;
    return log;
}

} // namespace

std::atomic<uint32_t> TraceDetail::g_mode { 0 };

void SetTraceMode(uint32_t mode)
{
    TraceLog& log = Log();
    std::lock_guard<std::recursive_mutex> guard(log.mutex);
    log.mode = mode;
    TraceDetail::g_mode.store(mode, std::memory_order_relaxed);
}

uint32_t GetTraceMode()
{
    TraceLog& log = Log();
    std::lock_guard<std::recursive_mutex> guard(log.mutex);
    return log.mode;
}

std::string TraceFilePath()
{
    TraceLog& log = Log();
    std::lock_guard<std::recursive_mutex> guard(log.mutex);
    return log.path;
}

void ResetTraceLog()
{
    TraceLog& log = Log();
    std::lock_guard<std::recursive_mutex> guard(log.mutex);
    log.Reset();
}

void Trace(const String& text)
{
    TraceLog& log = Log();
    std::lock_guard<std::recursive_mutex> guard(log.mutex);
    uint32_t now = TimeGetTime();
    String line("Elapsed(");
    // With start 1000, spent 5 and now 1105 the line says 100. Unsigned subtraction keeps the
    // result right when the clock wraps past zero.
    line.AppendUInt64(uint32_t(now - log.start - log.spent));
    line.Append(") ");
    line.Append(text);
    // UTF-8, as the terminal and every text tool here read it: the low byte
    // of each character made other letters of most names, and control
    // bytes (U+011B, a Czech letter, became an escape) of some.
    std::string bytes = line.ToUtf8();
    if (log.mode & kTraceDebugger) {
        Platform::DebugOutput(bytes);
        Platform::DebugOutput("\r\n");
    }
    if (log.mode & kTraceFile) {
        // The file is created by the first line that needs it, not when the mode is set.
        if (!log.file && !log.path.empty())
            log.file = Platform::OutputFile::Create(log.path);
        if (log.file) {
            log.file->Write(bytes.data(), bytes.size());
            log.file->Write("\r\n", 2);
            log.file->Flush();
        }
    }
    log.spent += TimeGetTime() - now;
}

} // namespace KOLVO
