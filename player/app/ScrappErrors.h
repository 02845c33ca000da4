#pragma once

#include "core/ErrorReporting.h"
#include "core/String.h"

#include <cstdint>

namespace KOLVO {

// The values of the scripted application's error codes (facility 5, type
// 7, severity 1). Nothing interprets them; each refusal has its own.
enum ScrappErrorValue : uint32_t {
    kScrappErrorNoApplication = 1,
    kScrappErrorNoStartArgument = 2,
    kScrappErrorNotLocal = 3,
    kScrappErrorStartFolder = 4,
    kScrappErrorStartScriptMissing = 5,
    kScrappErrorStartScriptBroken = 6,
    kScrappErrorNoApp = 7,
    kScrappErrorNoProductName = 8,
    kScrappErrorBadProductName = 9,
    kScrappErrorRunning = 10,
    kScrappErrorLock = 11,
    kScrappErrorVolumeIdent = 12,
    kScrappErrorDataFolder = 13,
    kScrappErrorSharedFolder = 14,
    kScrappErrorUserFolder = 15,
    kScrappErrorUserSettings = 16,
    kScrappErrorLocale = 17,
    kScrappErrorNoGraph = 18,
    kScrappErrorGraphValues = 19,
    kScrappErrorGraphName = 20,
    kScrappErrorGraphStart = 21,
    kScrappErrorNotAGraph = 22,
    kScrappErrorGraphEnter = 23,
    kScrappErrorBuiltInEnd = 24,
    kScrappErrorSharedSettings = 25,
    kScrappErrorScriptMissing = 26,
    kScrappErrorScriptBroken = 27,
    kScrappErrorGraphFrame = 28,
    // Not a failure of its own: says why a file was not found.
    kScrappErrorFolderMissing = 29,
};

constexpr uint64_t ScrappErrorCode(uint32_t value)
{
    return MakeErrorCode(5, 7, value, 1);
}

// A missing "App" section or a "SearchPath" value that does not parse keeps
// the messenger module's general code, as it always had.
constexpr uint64_t kScrappErrorSearchPath = MakeErrorCode(1, 7, 1000, 1);

inline void ReportScrappError(uint32_t value, const String& description)
{
    ReportError(ScrappErrorCode(value), description);
}

} // namespace KOLVO
