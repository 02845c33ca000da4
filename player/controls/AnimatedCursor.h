#pragma once

#include "app/Updater.h"
#include "core/Containers.h"
#include "core/Geometry.h"
#include "render/Cursor.h"

#include <memory>

namespace KOLVO {

// A cursor that animates shapes cut from one sprite sheet: each shape is a
// state that loops (or plays once and goes on to another), and links
// between states play transition frames. Shape changes requested by the
// manager travel along the cheapest chain of links. Advances one frame per
// 33 ms of the manager's updater, which it observes while installed. Owns
// its frames, states and links.
class AnimatedCursor : public Cursor, public UpdateObserver {
public:
    struct Frame {
        Rect source;
        // The pixel of the frame that sits on the pointer.
        Point hotSpot;
    };
    struct Link;
    struct State {
        uint32_t id { 0 };
        BasicArray<uint32_t> frames;
        BasicList<Link*> outgoing;
        BasicList<Link*> incoming;
        // -1 loops for ever.
        int32_t next { -1 };
        uint32_t bestCost { 0 };
        Link* via { nullptr };
    };
    struct Link {
        // The source frame at which it may start; -1 at any frame.
        int32_t at { -1 };
        State* source { nullptr };
        State* destination { nullptr };
        State* transition { nullptr };
        AnimatedCursor* owner { nullptr };
    };
    // A step of the plan: a link to take, or (without one) a state to jump to.
    using Step = Pair<Link*, uint32_t>;

    static constexpr float kFrameInterval = 33;
    static constexpr uint32_t kFirstTransitionId = 0x80000001;

    AnimatedCursor();
    ~AnimatedCursor() override;

    bool Install() override;
    void Uninstall() override;
    uint32_t GetShape() override;
    bool SetShape(uint32_t id) override;
    bool RequestShape(uint32_t id, bool clearPlan) override;
    uint32_t GetLoopCount() override;

    virtual bool GetCurrentFrame(Frame& out);
    virtual bool AddFrame(uint32_t id, const Frame& frame);
    virtual bool AddState(uint32_t id, const BasicArray<uint32_t>& frames);
    virtual bool AddState(uint32_t id, const BasicArray<uint32_t>& frames, int32_t next);
    virtual bool AddLink(uint32_t source, int32_t at, uint32_t destination, const BasicArray<uint32_t>& frames);

    void Update() override;
    // Until the next frame falls due, while the body stays where the pointer
    // and the frame put it.
    uint32_t QuietFor() override;

    // For checks: the state shown and its frame index, and the plan.
    uint32_t GetFrameIndex() const { return m_frameIndex; }
    const BasicDeque<Step>& GetPlan() const { return m_plan; }
    bool HasState(uint32_t id) const { return m_states.count(id) != 0; }
    // Advances one frame as an elapsed interval does.
    void AdvanceFrame();

private:
    static bool IsTransition(uint32_t id) { return int32_t(id) < 0; }
    bool AddStateInternal(uint32_t id, const BasicArray<uint32_t>& frames, int32_t next);
    void Enter(uint32_t id);
    void Plan(uint32_t target);
    void Search(State& state, uint32_t frameIndex, uint32_t cost, Link* via);
    void FinishStateFrames();
    void PlaceBody();
    // Where the body belongs now; false without a frame to show.
    bool PlacementNow(Frame& frame, Rect& bounds);

    BasicMap<uint32_t, Frame, Less<uint32_t>> m_frames;
    BasicMap<uint32_t, State, Less<uint32_t>> m_states;
    BasicArray<std::unique_ptr<Link>> m_links;
    uint32_t m_transitionCount { 0 };
    float m_lastTime { 0 };
    float m_accumulator { 0 };
    float m_interval { kFrameInterval };
    State* m_current { nullptr };
    uint32_t m_frameIndex { 0 };
    uint32_t m_loopCount { 0 };
    bool m_justEntered { false };
    BasicDeque<Step> m_plan;
};

} // namespace KOLVO
