#pragma once

#include "core/ErrorReporting.h"
#include "core/String.h"

#include <cstdint>

namespace KOLVO {

// The values of the messenger module's error codes (facility 1, type 7,
// severity 1). Nothing interprets them; each failure has its own.
enum MessengerErrorValue : uint32_t {
    kMessengerErrorReservedName = 1,
    kMessengerErrorBadName = 2,
    kMessengerErrorEmptyName = 3,
    kMessengerErrorDuplicateName = 4,
    kMessengerErrorParse = 5,
    kMessengerErrorNoTarget = 6,
    kMessengerErrorDeliver = 7,
    kMessengerErrorReceive = 8,
    kMessengerErrorExpand = 9,
    kMessengerErrorBroadcast = 10,
    kMessengerErrorMessageAction = 11,
    kMessengerErrorStore = 12,
    kMessengerErrorNoStore = 13,
    kMessengerErrorMissingEntry = 14,
    kMessengerErrorNoApplication = 15,
    kMessengerErrorNesting = 16,
    kMessengerErrorMadeWithinItself = 17,
    kMessengerErrorGeneral = 1000,
};

constexpr uint64_t MessengerErrorCode(uint32_t value)
{
    return MakeErrorCode(1, 7, value, 1);
}

inline void ReportMessengerError(uint32_t value, const String& description)
{
    ReportError(MessengerErrorCode(value), description);
}

} // namespace KOLVO
