/*
 * Plays cursor shapes as a graph of states, each a list of frame ids, and keeps the cursor's body
 * under the pointer. SetShape jumps to a state at once, while RequestShape normally adds steps to
 * m_plan, which Plan finds by a cheapest-path Search over the links. Update turns elapsed time
 * into calls of AdvanceFrame, which carries out the plan and moves through frames, and then places
 * the body. Frames must be added before the states and links that use them, and states before
 * links between them.
 */
#include "controls/AnimatedCursor.h"

#include "render/BaseControlManagerUpdater.h"
#include "render/ControlBody.h"
#include "render/ControlManager.h"

#include <algorithm>
#include <limits>

namespace KOLVO {

namespace {

// Marks a state that Search has not reached; real costs are capped one below it.
constexpr uint32_t kNoCost = std::numeric_limits<uint32_t>::max();

} // namespace

AnimatedCursor::AnimatedCursor() = default;

AnimatedCursor::~AnimatedCursor()
{
    UpdateObserver::Detach();
}

bool AnimatedCursor::Install()
{
    if (!Cursor::Install())
        return false;
    ControlBody* body = GetBody();
    Updater* updater = body->GetManager()->GetUpdater();
    if (updater) {
        Observe(updater);
        // Time that passed before installation must not count towards the first frame.
        m_lastTime = updater->GetTime();
    }
    body->SetBounds(Rect {});
    return true;
}

void AnimatedCursor::Uninstall()
{
    UpdateObserver::Detach();
    Cursor::Uninstall();
}

uint32_t AnimatedCursor::GetShape()
{
    ObjectLock guard(*this);
    // While a transition plays, this is the transition's own id, not that of either state it
    // joins.
    return m_current ? m_current->id : 0;
}

uint32_t AnimatedCursor::GetLoopCount()
{
    ObjectLock guard(*this);
    return m_loopCount;
}

bool AnimatedCursor::GetCurrentFrame(Frame& out)
{
    ObjectLock guard(*this);
    if (!m_current || m_frameIndex >= m_current->frames.size())
        return false;
    auto found = m_frames.find(m_current->frames[m_frameIndex]);
    if (found == m_frames.end())
        return false;
    out = found->second;
    return true;
}

bool AnimatedCursor::AddFrame(uint32_t id, const Frame& frame)
{
    ObjectLock guard(*this);
    // An id already in use keeps its old frame, and the call returns false.
    return m_frames.emplace(id, frame).second;
}

bool AnimatedCursor::AddState(uint32_t id, const BasicArray<uint32_t>& frames)
{
    ObjectLock guard(*this);
    return AddStateInternal(id, frames, -1);
}

bool AnimatedCursor::AddState(uint32_t id, const BasicArray<uint32_t>& frames, int32_t next)
{
    ObjectLock guard(*this);
    if (next <= 0 || !m_states.count(uint32_t(next)))
        return false;
    return AddStateInternal(id, frames, next);
}

bool AnimatedCursor::AddStateInternal(uint32_t id, const BasicArray<uint32_t>& frames, int32_t next)
{
    // Id 0 stands for no shape and ids with the top bit set belong to transitions, so neither may
    // name an ordinary state.
    if (id == 0 || int32_t(id) < 0 || frames.empty() || m_states.count(id))
        return false;
    // Checked before the insertion below, so a failed call leaves no half-made state behind.
    for (uint32_t frame : frames)
        if (!m_frames.count(frame))
            return false;
    State& state = m_states[id];
    state.id = id;
    state.frames = frames;
    state.next = next;
    return true;
}

bool AnimatedCursor::AddLink(uint32_t source, int32_t at, uint32_t destination, const BasicArray<uint32_t>& frames)
{
    ObjectLock guard(*this);
    if (source == destination || int32_t(source) < 0 || int32_t(destination) < 0)
        return false;
    auto from = m_states.find(source);
    auto to = m_states.find(destination);
    // Only a looping state may have outgoing links; a one-shot state is left through its next id.
    if (from == m_states.end() || to == m_states.end() || from->second.next != -1)
        return false;
    if (at < -1 || (at >= 0 && uint32_t(at) >= from->second.frames.size()))
        return false;
    for (Link* link : from->second.outgoing)
        if (link->at == at && link->destination == &to->second)
            return false;
    if (frames.empty())
        return false;
    for (uint32_t frame : frames)
        if (!m_frames.count(frame))
            return false;
    // Ids from 0x80000001 upwards are negative as int32_t, which is how IsTransition recognises
    // them.
    uint32_t id = kFirstTransitionId + m_transitionCount;
    State& transition = m_states[id];
    ++m_transitionCount;
    transition.id = id;
    transition.frames = frames;
    transition.next = int32_t(destination);
    auto link = std::make_unique<Link>();
    link->at = at;
    // Links and m_current hold pointers to entries of m_states, so the map must keep entries in
    // place as others are added.
    link->source = &from->second;
    link->destination = &to->second;
    link->transition = &transition;
    link->owner = this;
    from->second.outgoing.push_back(link.get());
    to->second.incoming.push_back(link.get());
    m_links.push_back(std::move(link));
    return true;
}

void AnimatedCursor::Enter(uint32_t id)
{
    // Id 0 means whatever the plan holds next. With steps to states 0 and 5 queued, Enter(0) pops
    // both and enters 5; with an empty plan no state is current.
    for (;;) {
        if (id != 0) {
            auto found = m_states.find(id);
            m_current = found == m_states.end() ? nullptr : &found->second;
            break;
        }
        if (m_plan.empty()) {
            m_current = nullptr;
            break;
        }
        Step step = m_plan.front();
        m_plan.pop_front();
        id = step.first ? step.first->source->id : step.second;
    }
    m_frameIndex = 0;
    m_loopCount = 0;
    // Makes the next AdvanceFrame leave the index alone, so that frame 0 is not skipped.
    m_justEntered = true;
}

bool AnimatedCursor::SetShape(uint32_t id)
{
    ObjectLock guard(*this);
    if (int32_t(id) < 0 || (id != 0 && !m_states.count(id)))
        return false;
    // Asking for the shape already shown changes nothing: its frame, loop count and plan all stay.
    if (id != GetShape()) {
        m_plan.clear();
        Enter(id);
    }
    return true;
}

bool AnimatedCursor::RequestShape(uint32_t id, bool clearPlan)
{
    ObjectLock guard(*this);
    if (int32_t(id) < 0 || (id != 0 && !m_states.count(id)))
        return false;
    if (clearPlan)
        m_plan.clear();
    // With no state to travel from, the shape is entered directly. Id 0 is queued behind an
    // existing plan, but takes effect at once when there is none.
    if (!m_current)
        Enter(id);
    else if (!m_plan.empty() || id != 0)
        Plan(id);
    else
        Enter(0);
    return true;
}

// Depth-first search that records in each state the lowest cost found, counted in frames, and the
// link that gave it. Plan must first reset the costs to kNoCost.
void AnimatedCursor::Search(State& state, uint32_t frameIndex, uint32_t cost, Link* via)
{
    // Also ends the recursion on cycles: each transition has at least one frame, so coming round
    // again costs more.
    if (cost >= state.bestCost)
        return;
    state.bestCost = cost;
    state.via = via;
    for (Link* link : state.outgoing) {
        if (via && link->destination == via->source)
            continue;
        // Frames to wait until the link may start, wrapping round the loop. In a state of 8 frames
        // at index 6, a link at 2 gives -4 + 8 = 4; a transition of 3 frames makes the step cost
        // 7.
        int64_t wait = int64_t(link->at) - int64_t(frameIndex);
        if (wait < 0)
            wait += int64_t(state.frames.size());
        if (link->at == int32_t(frameIndex))
            wait = 1;
        uint64_t next = uint64_t(cost) + uint64_t(std::max<int64_t>(wait, 0)) + link->transition->frames.size();
        // The sum is made in 64 bits and capped, so it neither wraps nor looks unreached. A
        // destination is always entered at frame 0.
        Search(*link->destination, 0, uint32_t(std::min<uint64_t>(next, kNoCost - 1)), link);
    }
}

void AnimatedCursor::Plan(uint32_t target)
{
    State* start = nullptr;
    uint32_t frameIndex = 0;
    if (m_plan.empty()) {
        start = m_current;
        frameIndex = m_frameIndex;
    } else {
        // A new request continues from where the plan will end, not from the state now shown.
        const Step& last = m_plan.back();
        uint32_t id = last.first ? last.first->destination->id : last.second;
        auto found = id ? m_states.find(id) : m_states.end();
        if (found != m_states.end()) {
            start = &found->second;
            // A one-shot state ends in a looping one; the chain is finite
            // because each next id names a state made before it.
            for (size_t guard = m_states.size(); start && start->next != -1 && guard; --guard) {
                auto next = m_states.find(uint32_t(start->next));
                start = next == m_states.end() ? nullptr : &next->second;
            }
            if (start && start->next != -1)
                start = nullptr;
        }
    }
    if (start && target == start->id)
        return;
    if (target != 0 && start) {
        // Transitions are left out because no link starts or ends at one.
        for (auto& [id, state] : m_states)
            if (!IsTransition(id)) {
                state.bestCost = kNoCost;
                state.via = nullptr;
            }
        Search(*start, frameIndex, 0, nullptr);
        auto reached = m_states.find(target);
        if (reached != m_states.end() && reached->second.bestCost != kNoCost) {
            BasicDeque<Link*> path;
            // Follows the recorded links back from the target; pushing each at the front puts them
            // in travel order.
            for (State* state = &reached->second; state != start && state->via && path.size() < m_links.size();
                 state = state->via->source)
                path.push_front(state->via);
            for (Link* link : path)
                m_plan.push_back({ link, link->destination->id });
            return;
        }
    }
    // Reached for target 0, without a start, or when no chain of links leads there: the step is a
    // plain jump.
    m_plan.push_back({ nullptr, target });
}

void AnimatedCursor::FinishStateFrames()
{
    if (!m_current || m_frameIndex < m_current->frames.size())
        return;
    if (m_current->next == -1) {
        ++m_loopCount;
        m_frameIndex = 0;
    } else {
        Enter(uint32_t(m_current->next));
    }
}

void AnimatedCursor::AdvanceFrame()
{
    ObjectLock guard(*this);
    // A state entered from outside, as by SetShape, spends this call on its first frame.
    if (m_justEntered) {
        m_justEntered = false;
        return;
    }
    if (!m_current)
        return;
    if (!m_plan.empty()) {
        if (IsTransition(m_current->id)) {
            ++m_frameIndex;
        } else {
            Step step = m_plan.front();
            if (!step.first) {
                m_plan.pop_front();
                // If the step is 0, Enter goes straight on to the rest of the plan.
                Enter(step.second);
            } else if (step.first->source == m_current) {
                // Until the link's frame comes up the state keeps playing, and looping if need be.
                if (step.first->at == -1 || uint32_t(step.first->at) == m_frameIndex)
                    Enter(step.first->transition->id);
                else
                    ++m_frameIndex;
            } else {
                // The link starts elsewhere, so the current state plays on; a one-shot state gets
                // there through its next id.
                ++m_frameIndex;
            }
        }
        if (m_current && m_frameIndex >= m_current->frames.size()) {
            if (IsTransition(m_current->id)) {
                uint32_t destination = uint32_t(m_current->next);
                // The link's step stays in the plan until its transition has finished, so Plan can
                // still see where it leads.
                if (!m_plan.empty())
                    m_plan.pop_front();
                Enter(destination);
                // A queued step to 0 is taken on arrival, without showing the destination for a
                // frame first.
                if (!m_plan.empty() && !m_plan.front().first && m_plan.front().second == 0) {
                    m_plan.pop_front();
                    Enter(0);
                }
            } else {
                FinishStateFrames();
            }
        }
    } else {
        ++m_frameIndex;
        FinishStateFrames();
    }
    // A state entered during this call already has frame 0 showing for the coming interval, so the
    // next call may move on.
    m_justEntered = false;
}

void AnimatedCursor::Update()
{
    ObjectLock guard(*this);
    Updater* updater = Subject();
    if (!updater)
        return;
    float now = updater->GetTime();
    m_accumulator += now - m_lastTime;
    m_lastTime = now;
    // Catches up after a long gap: 100 ms gives three frames of 33 ms and leaves 1 ms for the next
    // update.
    while (m_current && m_accumulator >= m_interval) {
        m_accumulator -= m_interval;
        AdvanceFrame();
        if (!m_current)
            m_accumulator = 0;
    }
    // Done even when no frame has advanced, since the pointer may have moved.
    PlaceBody();
}

uint32_t AnimatedCursor::QuietFor()
{
    ObjectLock guard(*this);
    Updater* updater = Subject();
    ControlBody* body = GetBody();
    if (!updater || !body)
        return kUpdateNotDue;
    Frame frame;
    Rect bounds;
    bool shown = PlacementNow(frame, bounds);
    // The body no longer matches the pointer or the frame, so an update is needed at once.
    if (!(body->GetBounds() == bounds) || (shown && !(body->GetSourceRect() == frame.source)))
        return kUpdateEveryTick;
    if (!m_current)
        return kUpdateNotDue;
    // A still picture only counts its loops, and the next update catches up.
    if (m_plan.empty() && !m_justEntered && m_current->frames.size() <= 1 && m_current->next == -1)
        return kUpdateNotDue;
    // With 10 ms accumulated at time 1000, the next frame falls due at 1023.
    return updater->MillisecondsUntil(m_lastTime + (m_interval - m_accumulator));
}

bool AnimatedCursor::PlacementNow(Frame& frame, Rect& bounds)
{
    ControlBody* body = GetBody();
    if (!body || !GetCurrentFrame(frame)) {
        bounds = Rect {};
        return false;
    }
    Point pointer = body->GetManager() ? body->GetManager()->GetMousePosition() : Point {};
    // Puts the hot spot on the pointer: a pointer x of 100 and a hot spot x of 4 give a left edge
    // of 96.
    float x = pointer.x - frame.hotSpot.x;
    float y = pointer.y - frame.hotSpot.y;
    bounds = { x, y, x + frame.source.Width(), y + frame.source.Height() };
    return true;
}

void AnimatedCursor::PlaceBody()
{
    ControlBody* body = GetBody();
    if (!body)
        return;
    Frame frame;
    Rect bounds;
    if (!PlacementNow(frame, bounds)) {
        // Empty bounds leave nothing to show when there is no current frame.
        body->SetBounds(Rect {});
        return;
    }
    body->SetSourceRect(&frame.source);
    body->SetBounds(bounds);
}

} // namespace KOLVO
