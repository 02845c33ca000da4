#pragma once

#include "core/Object.h"

namespace KOLVO {

// The subject side of an observer link: a set of observers ordered by
// address. The notifier holds no references to its observers.
template<class O>
class Notifier : public virtual Object {
public:
    using ObserverSet = BasicSet<O*>;

    ~Notifier() override
    {
        // Each observer's Detach removes it from the set.
        while (!m_observers.empty()) {
            O* observer = *m_observers.begin();
            size_t before = m_observers.size();
            observer->Detach();
            if (m_observers.size() == before)
                m_observers.erase(observer);
        }
    }

    virtual void AddObserver(O* observer)
    {
        ObjectLock guard(*this);
        m_observers.insert(observer);
    }

    virtual void RemoveObserver(O* observer)
    {
        ObjectLock guard(*this);
        m_observers.erase(observer);
    }

    const ObserverSet& Observers() const { return m_observers; }
    bool IsNotifying() const { return m_notifying > 0; }

protected:
    // Calls notify(observer) for each observer. The cursor moves past the
    // observer before it is called (the next one is found from its address),
    // so an observer may detach itself or its successor, and one attached
    // during the pass is called in the same pass when it sorts later.
    template<class F>
    void NotifyAll(F&& notify)
    {
        ObjectLock guard(*this);
        ++m_notifying;
        auto cursor = m_observers.begin();
        while (cursor != m_observers.end()) {
            O* observer = *cursor;
            notify(observer);
            cursor = m_observers.upper_bound(observer);
        }
        --m_notifying;
    }

private:
    ObserverSet m_observers;
    int m_notifying { 0 };
};

// The observer side: a link to one subject.
template<class S, class O>
class Observer : public virtual Object {
public:
    ~Observer() override { Detach(); }

    virtual void Attached(S* subject) { }
    virtual void Detached(S* subject) { }

    void Observe(S* subject)
    {
        ObjectLock guard(*this);
        if (subject == m_subject)
            return;
        Detach();
        m_subject = subject;
        if (subject)
            subject->AddObserver(static_cast<O*>(this));
        Attached(subject);
    }

    void Detach()
    {
        ObjectLock guard(*this);
        if (!m_subject)
            return;
        S* old = m_subject;
        old->RemoveObserver(static_cast<O*>(this));
        m_subject = nullptr;
        Detached(old);
    }

    S* Subject() const { return m_subject; }

private:
    S* m_subject { nullptr };
};

} // namespace KOLVO
