#pragma once

#include "dialogs/DialogCanvas.h"

#include <cstdint>

namespace KOLVO {

// The keys the dialogs answer to, whatever the window system calls them.
enum class DialogKey {
    Tab,
    Enter,
    Escape,
    Space,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    F4,
    Delete,
};

struct DialogKeyEvent {
    DialogKey key;
    bool shift { false };
    bool alt { false };
};

class DialogForm;

// One control of a dialog: a rectangle that draws itself and answers keys
// and the mouse. Owned by its form (a unique_ptr); holds a pointer back to
// the form, which outlives it.
class DialogControl {
public:
    explicit DialogControl(const DialogRect& rect)
        : m_rect(rect)
    {
    }
    virtual ~DialogControl() = default;

    const DialogRect& Rect() const { return m_rect; }
    virtual bool IsFocusable() const { return true; }
    // The area the control covers while it is drawn over the others (an
    // open drop-down list); empty when it stays inside its rectangle.
    virtual DialogRect Overlay() const { return {}; }

    virtual void Draw(PixelCanvas& canvas, bool focused) = 0;
    // True when the control used the key; otherwise the form handles it.
    virtual bool OnKey(const DialogKeyEvent& event) { return false; }
    virtual void OnMouseDown(int x, int y) { }
    virtual void OnMouseMove(int x, int y) { }
    virtual void OnMouseUp(int x, int y) { }
    // The second press of a double click, after its OnMouseDown.
    virtual void OnDoubleClick(int x, int y) { }
    // Positive steps scroll up (towards the start).
    virtual void OnWheel(int steps) { }
    virtual void OnFocusLost() { }

    void SetForm(DialogForm* form) { m_form = form; }

protected:
    DialogForm* Form() const { return m_form; }
    // Asks the form to draw again.
    void Invalidate();

    DialogRect m_rect;

private:
    DialogForm* m_form { nullptr };
};

// Draws the sunken frame of an edit or list field.
void DrawSunkenField(PixelCanvas& canvas, const DialogRect& rect, DialogColour fill);
// Draws a raised button face; pressed draws it pushed in.
void DrawButtonFace(PixelCanvas& canvas, const DialogRect& rect, bool pressed, bool isDefault);

} // namespace KOLVO
