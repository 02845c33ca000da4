/*
 * Collects reported errors in a tree for each thread and passes them to handlers. Report adds to
 * the current scope; directly at the root this dispatches at once, while errors inside an
 * ErrorScope wait until the scope ends and joins its outer one. Dispatch shows unhandled root
 * entries to the handlers, deletes the handled ones and limits how many stay. Each ErrorTree owns
 * its sub-errors through a doubly linked list, newest first.
 */
#include "core/ErrorReporting.h"

#include "core/Thread.h"
#include "core/Trace.h"

#include <algorithm>

namespace KOLVO {

ErrorTree::ErrorTree(uint64_t code, const String& description, bool scope)
    : m_code(code)
    , m_description(description)
    , m_scope(scope)
{
}

ErrorTree::~ErrorTree()
{
    while (m_first) {
        ErrorTree* error = m_first;
        Remove(error);
        delete error;
    }
}

// A scope counts as handled once its sub-errors are, which includes a scope that has none.
bool ErrorTree::IsHandled() const
{
    return m_handled || (m_scope && AreAllSubErrorsHandled());
}

bool ErrorTree::AreAllSubErrorsHandled() const
{
    for (ErrorTree* e = m_first; e; e = e->m_next)
        if (!e->IsHandled())
            return false;
    return true;
}

void ErrorTree::VisitSubErrors(VisitFunction& visit, int level)
{
    // The next link is read after the visit, so a visitor may mark an error but must not remove or
    // delete it.
    for (ErrorTree* e = m_first; e; e = e->m_next)
        visit.Visit(*e, level);
}

bool ErrorTree::HasUnhandledSubError() const
{
    return !AreAllSubErrorsHandled();
}

// Searches from the newest error to the oldest, as AddFront puts new ones first.
ReportedError* ErrorTree::FirstUnhandledSubError()
{
    for (ErrorTree* e = m_first; e; e = e->m_next)
        if (!e->IsHandled())
            return e;
    return nullptr;
}

void ErrorTree::AddFront(ErrorTree* error)
{
    error->m_owner = this;
    error->m_previous = nullptr;
    error->m_next = m_first;
    if (m_first)
        m_first->m_previous = error;
    else
        m_last = error;
    m_first = error;
    ++m_count;
}

// Only unlinks: the caller then owns the error and deletes it. An error of another owner is left
// alone.
void ErrorTree::Remove(ErrorTree* error)
{
    if (error->m_owner != this)
        return;
    if (error->m_previous)
        error->m_previous->m_next = error->m_next;
    else
        m_first = error->m_next;
    if (error->m_next)
        error->m_next->m_previous = error->m_previous;
    else
        m_last = error->m_previous;
    error->m_owner = error->m_next = error->m_previous = nullptr;
    --m_count;
}

// Drops from the tail, where the oldest errors are.
void ErrorTree::TrimTo(size_t limit)
{
    while (m_count > limit && m_last) {
        ErrorTree* oldest = m_last;
        Remove(oldest);
        delete oldest;
    }
}

String TraceErrorHandler::FormatLine(const ReportedError& error, int level, uint32_t threadId)
{
    uint64_t code = error.Code();
    String line;
    // One plus sign per nesting level; a negative level counts as 0.
    line.Append(uint32_t(std::max(level, 0)), u'+');
    line.Append(" ThreadID: ").AppendUInt64(threadId);
    line.Append(" Fac: ").AppendUInt64((code >> 16) & 0xFFFFFFFFFFull);
    line.Append(" Value:  ").AppendInt(int32_t(uint32_t(code & 0xFFFFFFFFu)));
    // The top byte is the severity and the byte below it the type: a code of 0x0203 followed by
    // twelve zero digits prints severity 2 and type 3.
    line.Append(" Severity:  ").AppendUInt64(code >> 56);
    line.Append(" Type:  ").AppendUInt64((code >> 48) & 0xFF);
    line.Append(" Handled: ").Append(error.IsHandled() ? "true" : "false");
    line.Append(" Description: ").Append(error.Description());
    return line;
}

void TraceErrorHandler::Handle(ReportedError& error)
{
    Trace(String("-------------------Begin----------------------"));
    Visit(error, 0);
    Trace(String("--------------------End----------------------"));
}

void TraceErrorHandler::Visit(ReportedError& error, int level)
{
    // Traced before MarkHandled, so the line shows the state the error arrived in. Sub-errors
    // follow with one more plus sign.
    Trace(FormatLine(error, level, CurrentErrorRoot().ThreadId()));
    error.VisitSubErrors(*this, level + 1);
    error.MarkHandled();
}

ErrorRoot::ErrorRoot()
    : m_root(kErrorRootScope, String(), true)
    , m_current(&m_root)
{
}

void ErrorRoot::AddHandler(ErrorHandler* handler)
{
    // A handler added twice would otherwise receive each error twice.
    if (std::find(m_handlers.begin(), m_handlers.end(), handler) == m_handlers.end())
        m_handlers.push_back(handler);
}

void ErrorRoot::RemoveHandler(ErrorHandler* handler)
{
    m_handlers.remove(handler);
}

void ErrorRoot::Visit(ReportedError& error, int)
{
    // Later handlers get the error even when an earlier one has marked it handled.
    for (ErrorHandler* handler : m_handlers)
        handler->Handle(error);
}

void ErrorRoot::Report(uint64_t code, const String& description)
{
    m_current->AddFront(new ErrorTree(code, description));
    if (m_current == &m_root && m_root.suppression == 0)
        Dispatch();
}

void ErrorRoot::Dispatch()
{
    // Without handlers nothing is marked or deleted here; errors pile up to kKeptErrors, and a
    // handler added later can still receive them.
    if (!m_handlers.empty()) {
        for (ErrorTree* e = m_root.First(); e; e = e->Next())
            if (!e->IsHandled() && !e->IsScope())
                Visit(*e, 0);
        // A separate pass, so that no entry is deleted while the handlers are being served; next
        // is fetched before its predecessor goes.
        for (ErrorTree* e = m_root.First(); e;) {
            ErrorTree* next = e->Next();
            if (e->IsHandled()) {
                m_root.Remove(e);
                delete e;
            }
            e = next;
        }
    }
    m_root.TrimTo(kKeptErrors);
}

ErrorRoot& CurrentErrorRoot()
{
    return Thread::CurrentThread()->Errors();
}

void ReportError(uint64_t code)
{
    CurrentErrorRoot().Report(code, String());
}

void ReportError(uint64_t code, const String& description)
{
    CurrentErrorRoot().Report(code, description);
}

// The new scope stays outside the tree until it ends and only becomes the place where Report adds.
// Nested scopes must end in reverse order, since each restores the one it found.
ErrorScope::ErrorScope(uint64_t code, const String& description)
    : m_root(CurrentErrorRoot())
    , m_scope(new ErrorTree(code, description))
    , m_outer(&m_root.CurrentScope())
{
    m_root.SetCurrentScope(m_scope);
}

ErrorScope::~ErrorScope()
{
    m_root.SetCurrentScope(m_outer);
    // A scope that collected nothing leaves no entry behind.
    if (!m_scope->First()) {
        delete m_scope;
        return;
    }
    m_outer->AddFront(m_scope);
    // An inner scope just joins its outer one; handlers are called when the outermost ends, unless
    // the root is suppressed.
    if (m_outer == &m_root.Root() && m_root.Root().suppression == 0)
        m_root.Dispatch();
}

} // namespace KOLVO
