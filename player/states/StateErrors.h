/*
 * Gives the state code one way to report refusals: a value from the list is packed into an error
 * code and passed on with a description. A failure can be reported at more than one level, first
 * with its cause and then by the caller it stopped.
 */
#pragma once

#include "core/ErrorReporting.h"
#include "core/String.h"

#include <cstdint>

namespace KOLVO {

// The values of the state machine's error codes (facility 6, type 7,
// severity 1). Nothing interprets them; each refusal has its own.
enum StateErrorValue : uint32_t {
    kStateErrorEndStateInitialize = 1,
    kStateErrorEndStateAdd = 2,
    kStateErrorBuild = 3,
    kStateErrorSecondStartState = 4,
    kStateErrorDuplicateId = 5,
    // Follows the report AddAction has already made for the same failure.
    kStateErrorEndAction = 6,
    kStateErrorSourceNotInGraph = 7,
    kStateErrorTargetNotInGraph = 8,
    kStateErrorDuplicateAction = 9,
    kStateErrorNoSuchAction = 10,
    kStateErrorNotInGraph = 11,
    // The start state failing in Start; kStateErrorEnter is for a state entered by a transition.
    kStateErrorStartEnter = 12,
    kStateErrorNoStartState = 13,
    kStateErrorLeave = 14,
    kStateErrorEnter = 15,
    kStateErrorRunaway = 16,
    kStateErrorStateList = 17,
    kStateErrorStateCreate = 18,
    // Also reported for a state that has no graph around it.
    kStateErrorNotAState = 19,
    kStateErrorStartStateMissing = 20,
    // Shared by the Action and AutoAction keys.
    kStateErrorNegativeNumber = 21,
    kStateErrorDuplicateAutoAction = 22,
    kStateErrorAutoActionTarget = 23,
    kStateErrorActionSource = 24,
    kStateErrorActionTarget = 25,
    kStateErrorActionAdd = 26,
    kStateErrorAutoActionAdd = 27,
    kStateErrorSubGraphName = 28,
    kStateErrorSubGraphCreate = 29,
    kStateErrorAutoProgressState = 30,
    kStateErrorAutoProgressDuplicate = 31,
    kStateErrorAutoProgressNotEnd = 32,
    kStateErrorAutoProgressWithoutGraph = 33,
    kStateErrorSubGraphStart = 34,
    kStateErrorSubGraphStop = 35,
    kStateErrorUnmappedEndState = 36,
    kStateErrorRecursiveInit = 37,
    // The plural codes mean the keys did not load; the singular ones below mean an action failed
    // when performed.
    kStateErrorOpenActions = 38,
    kStateErrorCloseActions = 39,
    kStateErrorNoViewport = 40,
    kStateErrorControl = 41,
    kStateErrorOpenAction = 42,
    kStateErrorCloseAction = 43,
    kStateErrorMessageTable = 44,
    kStateErrorAutoProgressRead = 45,
    kStateErrorActionRead = 46,
    kStateErrorSubGraphCycle = 47,
};

constexpr uint64_t StateErrorCode(uint32_t value)
{
    return MakeErrorCode(6, 7, value, 1);
}

inline void ReportStateError(uint32_t value, const String& description)
{
    ReportError(StateErrorCode(value), description);
}

} // namespace KOLVO
