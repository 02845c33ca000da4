#pragma once

#include "core/String.h"

#include <atomic>
#include <cstdint>

namespace KOLVO {

// Trace output bits: 1 debugger output (standard error here), 2 the trace
// file "KOLVO Company/KTLTrace.txt" below the application-data folder.
enum TraceMode : uint32_t {
    kTraceOff = 0,
    kTraceDebugger = 1,
    kTraceFile = 2,
};

void SetTraceMode(uint32_t mode);
uint32_t GetTraceMode();
namespace TraceDetail {
// The mode as Tracing reads it, without the log's lock.
extern std::atomic<uint32_t> g_mode;
} // namespace TraceDetail

// Whether any trace output is on: the one test that callers with a line
// to build make first, so that tracing costs one load while it is off.
inline bool Tracing()
{
    return TraceDetail::g_mode.load(std::memory_order_relaxed) != 0;
}
// Writes "Elapsed(<ms>) <text>" in UTF-8, where the milliseconds exclude the
// time spent in earlier trace writes; lines end in CR LF.
void Trace(const String& text);
// The path of the trace file (native), empty when the folder is unknown.
std::string TraceFilePath();
// Forgets the start time and the file, as a fresh process would (tests).
void ResetTraceLog();

} // namespace KOLVO
