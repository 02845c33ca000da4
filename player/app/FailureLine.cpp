/*
 * Turns the error tree into one printable line: the newest error, the oldest cause below it, then
 * the missing-folder notes the line does not hold yet. FailureLine reads all this from the current
 * error root at the time of the call. FailureMemo gathers it as errors are handed to it, keeping
 * the text of the newest error and the notes of all, and joins them in Line.
 */
#include "app/FailureLine.h"

#include "app/ScrappErrors.h"
#include "core/ErrorReporting.h"

namespace KOLVO {

namespace {

bool IsNote(const ErrorTree& error)
{
    return error.Code() == ScrappErrorCode(kScrappErrorFolderMissing);
}

// Notes anywhere in the tree, oldest first: a file that is not found is
// often reported far from where its folder went missing.
void CollectNotes(const ErrorTree& error, BasicArray<String>& notes)
{
    // Siblings run from newest to oldest, so they are gathered first and then walked backwards.
    BasicArray<const ErrorTree*> children;
    for (const ErrorTree* child = error.First(); child; child = child->Next())
        children.push_back(child);
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (IsNote(**child))
            notes.push_back((*child)->Description());
        CollectNotes(**child, notes);
    }
}

} // namespace

const ErrorTree* OldestCause(const ErrorTree* error)
{
    // Each step goes down to the last child that is not a note. An error with only notes below it
    // is its own cause, and null gives null.
    while (error && error->First()) {
        const ErrorTree* oldest = nullptr;
        for (const ErrorTree* child = error->First(); child; child = child->Next())
            if (!IsNote(*child))
                oldest = child;
        if (!oldest)
            break;
        error = oldest;
    }
    return error;
}

namespace {

// An error and the cause that set it off.
String WithCause(const ErrorTree& error)
{
    String line = error.Description();
    const ErrorTree* cause = OldestCause(&error);
    // Without a cause below it the error is its own, and its description must not be told twice.
    if (cause != &error) {
        String text = cause->Description();
        line = line.IsEmpty() ? text : line + u": " + text;
    }
    return line;
}

String WithNotes(String line, const BasicArray<String>& notes)
{
    // The search covers the line as it grows, so a note that occurs twice in the list is added
    // once.
    for (const String& note : notes)
        if (line.Find(note) == String::npos)
            line = line.IsEmpty() ? note : line + u"; " + note;
    return line;
}

} // namespace

String FailureLine()
{
    ErrorRoot& root = CurrentErrorRoot();
    const ErrorTree* newest = root.Newest();
    if (!newest)
        return String();
    BasicArray<String> notes;
    CollectNotes(root.Root(), notes);
    return WithNotes(WithCause(*newest), notes);
}

void FailureMemo::Handle(ReportedError& error)
{
    auto* tree = dynamic_cast<ErrorTree*>(&error);
    if (!tree)
        return;
    m_newest = WithCause(*tree);
    // CollectNotes looks only at what lies below an error, so the error itself is checked here.
    if (IsNote(*tree))
        m_notes.push_back(tree->Description());
    CollectNotes(*tree, m_notes);
}

String FailureMemo::Line() const
{
    return m_newest.IsEmpty() ? String() : WithNotes(m_newest, m_notes);
}

} // namespace KOLVO
