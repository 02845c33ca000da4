#pragma once

#include "core/ErrorReporting.h"
#include "core/String.h"

#include <cstdint>

namespace KOLVO {

// The values of the games' error codes (facility 11, type 7, severity 1).
// Nothing interprets them; each failure has its own.
enum GameErrorValue : uint32_t {
    kGameErrorBoard = 1,
    kGameErrorButton = 2,
    kGameErrorSteps = 3,
    kGameErrorPad = 4,
};

constexpr uint64_t GameErrorCode(uint32_t value)
{
    return MakeErrorCode(11, 7, value, 1);
}

inline void ReportGameError(uint32_t value, const String& description)
{
    ReportError(GameErrorCode(value), description);
}

} // namespace KOLVO
