#pragma once

#include "core/Containers.h"
#include "core/ErrorReporting.h"
#include "core/String.h"

namespace KOLVO {

// The error among those reported inside this one that set the others off:
// the oldest, passing over the notes that only explain a missing file (a
// missing search folder). The error itself when it holds none.
const ErrorTree* OldestCause(const ErrorTree* error);

// The one line a failed run shows: the newest error the thread reported,
// followed by its oldest cause and by every missing search folder that a
// failed lookup met. Empty when nothing was reported.
String FailureLine();

// The same line kept from the errors as they are handled, for a run whose
// handlers take what they handle out of the thread's errors (the trace
// handler does). A value of its registrant, which removes it before it goes.
class FailureMemo : public ErrorHandler {
public:
    void Handle(ReportedError& error) override;
    String Line() const;

private:
    String m_newest;
    BasicArray<String> m_notes;
};

} // namespace KOLVO
