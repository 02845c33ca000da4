#pragma once

#include "core/Containers.h"
#include "core/String.h"

#include <cstdint>
#include <functional>

namespace KOLVO {

// 64-bit error codes: value in bits 0-15, facility 16-47, type 48-55,
// severity 56-63.
constexpr uint64_t MakeErrorCode(uint32_t facility, uint32_t type, uint32_t value, uint32_t severity)
{
    return (uint64_t(severity & 0xFF) << 56) | (uint64_t(type & 0xFF) << 48) | (uint64_t(facility) << 16)
        | uint64_t(value & 0xFFFF);
}

// The library's own codes.
constexpr uint64_t kErrorRootScope = MakeErrorCode(4712, 7, 1, 1);
constexpr uint64_t kErrorLibrary = MakeErrorCode(4712, 7, 2, 1);
// A disc image that cannot be mounted: what is wrong with it.
constexpr uint64_t kErrorDiscImage = MakeErrorCode(4712, 7, 3, 1);

class ReportedError;

class VisitFunction {
public:
    virtual ~VisitFunction() = default;
    virtual void Visit(ReportedError& error, int level) = 0;
};

class ReportedError {
public:
    virtual uint64_t Code() const = 0;
    virtual String Description() const = 0;
    virtual bool IsHandled() const = 0;
    virtual bool AreAllSubErrorsHandled() const = 0;
    virtual void MarkHandled() = 0;
    virtual void VisitSubErrors(VisitFunction& visit, int level) = 0;
    virtual bool HasUnhandledSubError() const = 0;
    virtual bool HasOwnerScope() const = 0;
    virtual bool HasNext() const = 0;
    virtual bool HasPrevious() const = 0;
    virtual ReportedError* FirstUnhandledSubError() = 0;
    virtual ~ReportedError() = default;
};

// One reported error, which can also hold errors reported inside it. The
// errors of a scope are kept newest first.
class ErrorTree : public ReportedError {
public:
    ErrorTree(uint64_t code, const String& description, bool scope = false);
    ~ErrorTree() override;

    uint64_t Code() const override { return m_code; }
    String Description() const override { return m_description; }
    bool IsHandled() const override;
    bool AreAllSubErrorsHandled() const override;
    void MarkHandled() override { m_handled = true; }
    void VisitSubErrors(VisitFunction& visit, int level) override;
    bool HasUnhandledSubError() const override;
    bool HasOwnerScope() const override { return m_owner != nullptr; }
    bool HasNext() const override { return m_next != nullptr; }
    bool HasPrevious() const override { return m_previous != nullptr; }
    ReportedError* FirstUnhandledSubError() override;

    bool IsScope() const { return m_scope; }
    ErrorTree* Owner() const { return m_owner; }
    ErrorTree* First() const { return m_first; }
    ErrorTree* Next() const { return m_next; }
    size_t Count() const { return m_count; }
    // Takes ownership; the error goes to the front.
    void AddFront(ErrorTree* error);
    // Unlinks (does not destroy).
    void Remove(ErrorTree* error);
    // Destroys the oldest errors beyond the limit.
    void TrimTo(size_t limit);

    int suppression { 0 };

private:
    uint64_t m_code;
    String m_description;
    ErrorTree* m_owner { nullptr };
    ErrorTree* m_first { nullptr };
    ErrorTree* m_last { nullptr };
    ErrorTree* m_next { nullptr };
    ErrorTree* m_previous { nullptr };
    size_t m_count { 0 };
    bool m_handled { false };
    bool m_scope;
};

class ErrorHandler {
public:
    virtual ~ErrorHandler() = default;
    virtual void Handle(ReportedError& error) = 0;
};

// Writes each error as a framed block to the trace log.
class TraceErrorHandler : public ErrorHandler, public VisitFunction {
public:
    void Handle(ReportedError& error) override;
    void Visit(ReportedError& error, int level) override;
    // The error line as the trace log shows it.
    static String FormatLine(const ReportedError& error, int level, uint32_t threadId);
};

// The error context of one thread.
class ErrorRoot : public VisitFunction {
public:
    ErrorRoot();
    ~ErrorRoot() override = default;

    void Report(uint64_t code, const String& description);
    void Visit(ReportedError& error, int level) override;

    void AddHandler(ErrorHandler* handler);
    void RemoveHandler(ErrorHandler* handler);
    TraceErrorHandler& TraceHandler() { return m_traceHandler; }

    ErrorTree& Root() { return m_root; }
    ErrorTree& CurrentScope() { return *m_current; }
    void SetCurrentScope(ErrorTree* scope) { m_current = scope ? scope : &m_root; }
    uint32_t ThreadId() const { return m_threadId; }
    void SetThreadId(uint32_t id) { m_threadId = id; }

    // The newest error reported on this thread that is still kept, or null.
    const ErrorTree* Newest() const { return m_root.First(); }

    // Unhandled errors kept in the root at most; a title that reports an
    // error every frame must not grow without bound.
    static constexpr size_t kKeptErrors = 256;

    // Hands the root's unhandled errors to the handlers and drops the handled ones.
    void Dispatch();

private:
    ErrorTree m_root;
    ErrorTree* m_current;
    BasicList<ErrorHandler*> m_handlers;
    TraceErrorHandler m_traceHandler;
    uint32_t m_threadId { 0 };
};

// Reports to the calling thread's error context.
void ReportError(uint64_t code);
void ReportError(uint64_t code, const String& description);
// The calling thread's error context.
ErrorRoot& CurrentErrorRoot();

// Errors reported while a scope lives go into it; when it ends it stays in
// the enclosing scope (as one error with sub-errors) when it holds any.
class ErrorScope {
public:
    ErrorScope(uint64_t code, const String& description);
    ~ErrorScope();
    ErrorScope(const ErrorScope&) = delete;
    ErrorScope& operator=(const ErrorScope&) = delete;

private:
    ErrorRoot& m_root;
    ErrorTree* m_scope;
    ErrorTree* m_outer;
};

} // namespace KOLVO
