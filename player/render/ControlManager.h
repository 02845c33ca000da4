#pragma once

#include "core/Geometry.h"
#include "core/ObjectFactory.h"
#include "core/RefPointer.h"
#include "core/String.h"
#include "render/Cursor.h"

#include <cstdint>

namespace KOLVO {

class BaseControlManagerUpdater;
class Control;
class ControlBody;
class KeyboardObserver;
class MouseObserver;
class OSWindowObserver;

// Display settings flags: keep the back buffer in system memory, never flip.
constexpr uint32_t kDisplaySystemMemory = 0x800;
constexpr uint32_t kDisplayNoFlip = 0x1000;

// Visits bodies; answering 1 stops the visit.
class ControlBodyVisitor {
public:
    virtual ~ControlBodyVisitor() = default;
    virtual int Visit(ControlBody& body) = 0;
};

// Everything shown in one window: the body tree, the dirty region, the
// input routing and the window's observers. The viewport owns the manager
// (it is created through the object factory); the manager owns its layers,
// its factory, updater and message queue, and holds the installed cursor.
class ControlManager : public virtual Object {
public:
    struct DisplaySettings {
        String title;
        Point position;
        // The client size, which is the screen size of the manager.
        Size size;
        bool fullscreen { false };
        bool titled { true };
        bool resizable { true };
        // Bits per pixel; 0 means the desktop's.
        uint32_t depth { 0 };
        uint32_t flags { 0 };

        bool operator==(const DisplaySettings&) const = default;
    };

    class CreateArgs : public ObjectFactoryArgs {
    public:
        DisplaySettings settings;
    };

    // The native window (an SDL window here), null before it exists.
    virtual void* GetWindowHandle() = 0;
    virtual bool SetDisplaySettings(const DisplaySettings& settings) = 0;
    virtual DisplaySettings GetDisplaySettings() = 0;
    virtual Control* GetContentLayer() = 0;
    virtual Control* GetRolloverControl() = 0;
    // Null clears the focus.
    virtual bool SetFocusControl(Control* control) = 0;
    virtual Control* GetFocusControl() = 0;
    virtual Control* ControlAt(Point point) = 0;
    virtual Point GetMousePosition() = 0;
    virtual uint32_t GetMouseButtons() = 0;
    virtual void GetKeyStates(uint8_t states[256]) = 0;
    virtual RefPointer<Cursor> GetCursorControl() = 0;
    virtual RecursiveObjectFactory* GetFactory() = 0;
    virtual BaseControlManagerUpdater* GetUpdater() = 0;
    virtual bool SetCursorControl(Cursor* cursor) = 0;
    virtual void RemoveCursorControl(Cursor* cursor) = 0;
    virtual void AddMouseObserver(MouseObserver* observer, bool raw) = 0;
    virtual void RemoveMouseObserver(MouseObserver* observer) = 0;
    virtual void AddKeyboardObserver(KeyboardObserver* observer, bool raw) = 0;
    virtual void RemoveKeyboardObserver(KeyboardObserver* observer) = 0;
    virtual void AddWindowObserver(OSWindowObserver* observer) = 0;
    virtual void RemoveWindowObserver(OSWindowObserver* observer) = 0;
    virtual bool IsInputEnabled() = 0;
    virtual void SetInputEnabled(bool enabled) = 0;
    virtual void DispatchMouseMove(Point point) = 0;
    virtual void DispatchMouseButton(Point point, uint32_t button, bool down, bool doubleClick) = 0;
    virtual void DispatchKey(uint32_t key, bool down, bool repeat) = 0;
    virtual void DispatchCharacter(uint32_t code, bool repeat) = 0;
    // The root body, then each child from the back, depth first; false only
    // when the visitor stopped the visit.
    virtual bool VisitControls(ControlBodyVisitor& visitor) = 0;
};

} // namespace KOLVO
