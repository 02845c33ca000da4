#pragma once

#include "app/Updater.h"
#include "core/Containers.h"
#include "render/ControlManager.h"
#include "render/Region.h"

namespace KOLVO {

class BaseControlBody;
class BaseControlManagerMessageQueue;

// The platform-independent manager: the three layers, input routing,
// observers, the dirty region and the draw pass, the per-frame updater and
// message queue. See ControlManager for ownership.
class BaseControlManager : public ControlManager, public UpdateObserver {
public:
    // One unit of drawing work: a body and a rect in its own coordinates.
    struct FrontToBackDrawRecord {
        BaseControlBody* body { nullptr };
        Rect rect;
    };

    BaseControlManager();
    ~BaseControlManager() override;

    void* GetWindowHandle() override { return nullptr; }
    bool SetDisplaySettings(const DisplaySettings& settings) override;
    DisplaySettings GetDisplaySettings() override;
    Control* GetContentLayer() override { return m_content.Get(); }
    Control* GetRolloverControl() override;
    bool SetFocusControl(Control* control) override;
    Control* GetFocusControl() override;
    Control* ControlAt(Point point) override;
    Point GetMousePosition() override { return m_mouse; }
    uint32_t GetMouseButtons() override { return m_buttons; }
    void GetKeyStates(uint8_t states[256]) override;
    RefPointer<Cursor> GetCursorControl() override;
    RecursiveObjectFactory* GetFactory() override { return m_factory.Get(); }
    BaseControlManagerUpdater* GetUpdater() override { return m_updater.Get(); }
    bool SetCursorControl(Cursor* cursor) override;
    void RemoveCursorControl(Cursor* cursor) override;
    void AddMouseObserver(MouseObserver* observer, bool raw) override;
    void RemoveMouseObserver(MouseObserver* observer) override;
    void AddKeyboardObserver(KeyboardObserver* observer, bool raw) override;
    void RemoveKeyboardObserver(KeyboardObserver* observer) override;
    void AddWindowObserver(OSWindowObserver* observer) override;
    void RemoveWindowObserver(OSWindowObserver* observer) override;
    bool IsInputEnabled() override { return m_inputEnabled; }
    void SetInputEnabled(bool enabled) override { m_inputEnabled = enabled; }
    void DispatchMouseMove(Point point) override;
    void DispatchMouseButton(Point point, uint32_t button, bool down, bool doubleClick) override;
    void DispatchKey(uint32_t key, bool down, bool repeat) override;
    void DispatchCharacter(uint32_t code, bool repeat) override;
    bool VisitControls(ControlBodyVisitor& visitor) override;

    // The entries the window calls.
    virtual void RawMouseMove(Point point);
    virtual void RawMouseButton(Point point, uint32_t button, bool down, bool doubleClick);
    virtual void RawKey(uint32_t key, bool down, bool repeat);
    virtual void RawCharacter(uint32_t code, bool repeat);
    virtual void WindowMoved(Point origin);
    virtual void WindowResized(Size size);
    virtual void WindowFocusChanged(bool gained);
    virtual void WindowActivationChanged(bool active);
    virtual bool QueryClose();
    virtual void WindowClosed();
    // Run once by the factory before the display settings are applied.
    virtual bool Initialize();
    // Puts the body, bitmap and font factories into the manager's factory.
    virtual bool RegisterPlatformFactories() = 0;
    virtual void SetCursorShape(uint32_t id, uint32_t argument);
    // Adds a window rect to the dirty region.
    virtual void Invalidate(const Rect& rect);

    // The frame: ticks the manager's updater. Displays add the drawing.
    void Update() override;
    // Quiet while nothing waits to be drawn and the manager's own clock has
    // nothing due.
    uint32_t QuietFor() override;

    // The draw pass over the dirty region; answers the bounding box of what
    // was redrawn (on screen). Invalidations made while drawing wait for the
    // next pass.
    Rect DrawDirtyRegion();
    const Region& DirtyRegion() const { return m_dirty; }
    BaseControlManagerMessageQueue* GetMessageQueue() { return m_queue; }

    // The body side of the input rules.
    BaseControlBody* RootBody() const;
    BaseControlBody* ContentBody() const;
    BaseControlBody* RolloverBody() const { return m_rollover; }
    BaseControlBody* FocusBody() const { return m_focus; }
    bool IsCapturing() const { return m_capturing; }
    void UpdateRollover();
    bool CaptureBody(BaseControlBody& body);
    bool ReleaseBody(BaseControlBody& body);
    // The direct form checks the body; the climbing form walks up to the
    // nearest focusable, usable ancestor. Null clears the focus.
    bool FocusBody(BaseControlBody* body, bool climbing, bool flag);
    void BodyHidden(BaseControlBody& body);
    void BodyUnusable(BaseControlBody& body);
    void BodyInputFlagsChanged(BaseControlBody& body, uint32_t before);
    void BodyCreated(BaseControlBody& body) { m_bodies.insert(&body); }
    void BodyDestroyed(BaseControlBody& body);

    void FinalRelease() override;

protected:
    // Stores the size and resizes the layers to it.
    void SetScreenSize(Size size);
    void StoreSettings(const DisplaySettings& settings) { m_settings = settings; }
    Rect ScreenRect() const { return { 0, 0, m_settings.size.width, m_settings.size.height }; }
    // Between the new screen size and the observers of a resize.
    virtual void ScreenSizeChanged() { }
    // Releases the layers and the cursor (before the platform goes).
    void ReleaseContent();
    // Makes the manager's message queue once.
    bool CreateMessageQueue();

    template<class O, class F>
    static void NotifyList(const BasicList<O*>& list, F&& call);

private:
    BaseControlBody* BodyAt(BaseControlBody* body, Point point);
    void Collect(BaseControlBody* body, const Rect& area);
    bool VisitBody(BaseControlBody* body, ControlBodyVisitor& visitor);
    void PointerMove(Point point);
    RefPointer<Control> MakeLayer(Control* parent);

    DisplaySettings m_settings;
    RefPointer<Control> m_root;
    RefPointer<Control> m_content;
    RefPointer<Control> m_cursorLayer;
    RefPointer<Cursor> m_cursor;
    BaseControlBody* m_rollover { nullptr };
    bool m_capturing { false };
    BaseControlBody* m_focus { nullptr };
    Point m_mouse;
    uint32_t m_buttons { 0 };
    uint8_t m_keys[256] {};
    bool m_inputEnabled { true };
    BasicList<MouseObserver*> m_rawMouse;
    BasicList<MouseObserver*> m_gatedMouse;
    BasicList<KeyboardObserver*> m_rawKeyboard;
    BasicList<KeyboardObserver*> m_gatedKeyboard;
    BasicList<OSWindowObserver*> m_windowObservers;
    RefPointer<RecursiveObjectFactory> m_factory;
    RefPointer<BaseControlManagerUpdater> m_updater;
    BaseControlManagerMessageQueue* m_queue { nullptr };
    Region m_dirty;
    // The draw pass's working sets, kept from frame to frame so that a frame
    // allocates nothing: the region being drawn (swapped with the dirty one),
    // the part of the current rect not yet covered, the part a body shows,
    // and the draw records.
    Region m_drawing;
    Region m_uncovered;
    Region m_shown;
    BasicArray<FrontToBackDrawRecord> m_records;
    // Every body made for this manager, told when the manager goes.
    BasicSet<BaseControlBody*> m_bodies;
};

// Calls each observer of a list that is still in it when its turn comes, so
// that observers may remove themselves or others while they are told.
template<class O, class F>
void BaseControlManager::NotifyList(const BasicList<O*>& list, F&& call)
{
    BasicArray<O*> snapshot(list.begin(), list.end());
    for (O* observer : snapshot) {
        bool present = false;
        for (O* live : list)
            if (live == observer) {
                present = true;
                break;
            }
        if (present)
            call(*observer);
    }
}

} // namespace KOLVO
