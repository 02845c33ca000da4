#pragma once

#include "dialogs/DialogControl.h"

#include <memory>
#include <vector>

namespace KOLVO {

// A modal dialog's client area: its controls in tab order, the keyboard
// focus, the control that holds the mouse, and the command that ended it.
// Owned by the code that runs the dialog; owns its controls.
class DialogForm {
public:
    // The commands of the two standard buttons.
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    DialogForm(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    template<class T>
    T* Add(std::unique_ptr<T> control)
    {
        T* raw = control.get();
        raw->SetForm(this);
        m_controls.push_back(std::move(control));
        if (m_focus < 0 && raw->IsFocusable())
            m_focus = int(m_controls.size()) - 1;
        return raw;
    }
    // The command Enter gives when no button has the focus.
    void SetDefaultCommand(int command) { m_defaultCommand = command; }
    int DefaultCommand() const { return m_defaultCommand; }

    // 0 while the dialog runs; then the command that ended it.
    int Result() const { return m_result; }
    void End(int command);
    // Runs on after a command that does not close the dialog.
    void Resume()
    {
        m_result = 0;
        m_dirty = true;
    }

    void OnKey(const DialogKeyEvent& event);
    void OnMouseDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnMouseUp(int x, int y);
    void OnDoubleClick(int x, int y);
    void OnWheel(int x, int y, int steps);
    // The window's close box: the same as Escape.
    void OnClose() { End(kCancel); }

    DialogControl* Focus() const { return m_focus >= 0 ? m_controls[size_t(m_focus)].get() : nullptr; }
    void SetFocus(DialogControl* control);
    // True when a button other than the default one has the focus (it then
    // shows the default frame, as Enter presses it).
    bool FocusIsButton() const;

    bool NeedsDrawing() const { return m_dirty; }
    void Invalidate() { m_dirty = true; }
    void Draw(PixelCanvas& canvas);

private:
    DialogControl* HitTest(int x, int y) const;
    void MoveFocus(int step);

    int m_width;
    int m_height;
    std::vector<std::unique_ptr<DialogControl>> m_controls;
    int m_focus { -1 };
    DialogControl* m_capture { nullptr };
    int m_defaultCommand { kOk };
    int m_result { 0 };
    bool m_dirty { true };
};

} // namespace KOLVO
