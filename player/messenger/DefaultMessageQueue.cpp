/*
 * Keeps messages in a map ordered by the clock time at which they fall due. Post attaches the
 * clock when there is none, Update delivers on a tick and detaches once nothing is left, and
 * QuietFor tells how long the queue can be left alone.
 */
#include "messenger/DefaultMessageQueue.h"

#include "messenger/MessengerContext.h"

namespace KOLVO {

void DefaultMessageQueue::Post(const RefPointer<Message>& message, float delay)
{
    if (!message)
        return;
    ObjectLock guard(*this);
    if (!Subject())
        AttachClock();
    // The key is an absolute time: a delay of 250 posted at 5000 falls due at 5250.
    float now = Subject() ? Subject()->GetTime() : 0.0f;
    m_pending.emplace(now + delay, message);
}

void DefaultMessageQueue::DispatchDue()
{
    ObjectLock guard(*this);
    if (m_pending.empty() || !Subject())
        return;
    // What is due now is taken out before any delivery, so a message that
    // posts another without delay cannot keep this pass going forever.
    float now = Subject()->GetTime();
    BasicArray<RefPointer<Message>> due;
    // The upper bound takes in messages due exactly now.
    auto end = m_pending.upper_bound(now);
    for (auto it = m_pending.begin(); it != end; ++it)
        due.push_back(it->second);
    m_pending.erase(m_pending.begin(), end);
    for (auto& message : due)
        message->Deliver(Owner());
}

void DefaultMessageQueue::AttachClock()
{
    if (MessengerContext* context = GetMessengerContext())
        Observe(context->GetUpdater());
}

void DefaultMessageQueue::Update()
{
    ObjectLock guard(*this);
    DispatchDue();
    // Tested after delivery, because a delivered message may have posted another.
    if (m_pending.empty())
        Detach();
}

uint32_t DefaultMessageQueue::QuietFor()
{
    ObjectLock guard(*this);
    if (m_pending.empty() || !Subject())
        return kUpdateNotDue;
    return Subject()->MillisecondsUntil(m_pending.begin()->first);
}

size_t DefaultMessageQueue::PendingCount() const
{
    ObjectLock guard(*this);
    return m_pending.size();
}

} // namespace KOLVO
