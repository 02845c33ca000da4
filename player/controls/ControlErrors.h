#pragma once

#include "core/ErrorReporting.h"
#include "core/String.h"

#include <cstdint>

namespace KOLVO {

// The values of the controls' error codes (facility 7, type 7, severity 1).
// Nothing interprets them; each failure has its own.
enum ControlErrorValue : uint32_t {
    kControlErrorKey = 1,
    kControlErrorNotAControl = 2,
    kControlErrorAttach = 3,
    kControlErrorAugmentation = 4,
    kControlErrorBitmap = 5,
    kControlErrorMask = 6,
    kControlErrorFont = 7,
    kControlErrorViewport = 8,
    kControlErrorFontCache = 9,
    kControlErrorCursor = 10,
    kControlErrorGlobalName = 11,
    kControlErrorLaunch = 12,
};

constexpr uint64_t ControlErrorCode(uint32_t value)
{
    return MakeErrorCode(7, 7, value, 1);
}

inline void ReportControlError(uint32_t value, const String& description)
{
    ReportError(ControlErrorCode(value), description);
}

} // namespace KOLVO
