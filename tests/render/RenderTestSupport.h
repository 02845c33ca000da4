#pragma once

#include "render/BaseControlBody.h"
#include "render/BaseControlManager.h"
#include "render/Control.h"

#include <string>
#include <vector>

namespace KOLVO::Testing {

// A body that records the parts it is asked to draw.
class RecordingBody : public BaseControlBody {
public:
    RecordingBody(BaseControlManager* manager, Control* control, std::vector<std::string>* log)
        : BaseControlBody(manager, control)
        , m_log(log)
    {
    }
    void Draw(const Rect& r) override;
    std::string name;

private:
    std::vector<std::string>* m_log;
};

// A manager without a display whose bodies record their drawing into one
// log, as "name:(l,t,r,b)" in body coordinates.
class TestManager : public BaseControlManager {
public:
    bool RegisterPlatformFactories() override;
    std::vector<std::string> drawLog;
};

// Makes a manager with a screen of the given size (released by the pointer).
RefPointer<TestManager> MakeTestManager(float width = 640, float height = 480);

// A control that records the events its body sends, as "Name" or
// "Name(x,y)" for the pointer events.
class EventControl : public Control {
public:
    explicit EventControl(std::string name = {})
        : name(std::move(name))
    {
    }
    void Connected() override { Log("Connected"); }
    void Disconnected() override { Log("Disconnected"); }
    void ParentChanged() override { Log("ParentChanged"); }
    void OrderChanged() override { Log("OrderChanged"); }
    void Moved() override { Log("Moved"); }
    void Resized() override { Log("Resized"); }
    void MovedAndResized() override { Log("MovedAndResized"); }
    void VisibilityChanged() override { Log("VisibilityChanged"); }
    void Enabled() override { Log("Enabled"); }
    void Disabled() override { Log("Disabled"); }
    bool CanActivate() override
    {
        Log("CanActivate");
        return allowActivation;
    }
    void Deactivated() override { Log("Deactivated"); }
    void MouseEntered(Point p) override { Log("MouseEntered", p); }
    void MouseLeft(Point p) override { Log("MouseLeft", p); }
    void MouseMoved(Point p) override { Log("MouseMoved", p); }
    void ButtonDown(Point p, uint32_t button) override { Log("ButtonDown" + std::to_string(button), p); }
    void ButtonUp(Point p, uint32_t button) override { Log("ButtonUp" + std::to_string(button), p); }
    void Clicked(Point p, uint32_t button) override { Log("Clicked" + std::to_string(button), p); }
    void DoubleClicked(Point p, uint32_t button) override { Log("DoubleClicked" + std::to_string(button), p); }
    void CaptureGained() override { Log("CaptureGained"); }
    void CaptureLost() override { Log("CaptureLost"); }
    void FocusGained(bool flag) override { Log(flag ? "FocusGained(1)" : "FocusGained(0)"); }
    void FocusLost() override { Log("FocusLost"); }
    void KeyDown(uint32_t key, bool) override { Log("KeyDown" + std::to_string(key)); }
    void KeyUp(uint32_t key) override { Log("KeyUp" + std::to_string(key)); }
    void Character(uint32_t code, bool) override { Log("Char" + std::to_string(code)); }
    void ContentChanged() override { Log("ContentChanged"); }

    BaseControlBody* Body() const { return static_cast<BaseControlBody*>(GetBody()); }
    // The events since the last call, then forgets them.
    std::vector<std::string> Take();

    std::string name;
    std::vector<std::string> events;
    // Events of several controls can also go to one shared log.
    std::vector<std::string>* shared { nullptr };
    bool allowActivation { true };
    bool quiet { false };

private:
    void Log(const std::string& event);
    void Log(const std::string& event, Point p);
};

// Creates a control's body with the manager, gives it bounds and the usual
// own bits (visible, enabled, active, opaque, accepting the mouse) and
// attaches it under the parent at the front.
RefPointer<EventControl> AddControl(
    BaseControlManager& manager, Control* parent, const std::string& name, const Rect& bounds, bool opaque = true);

std::string RectText(const Rect& r);

} // namespace KOLVO::Testing
