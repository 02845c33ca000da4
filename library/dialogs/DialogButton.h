#pragma once

#include "dialogs/DialogControl.h"

namespace KOLVO {

// A push button that ends its dialog with its command. Owned by its form.
class DialogButton : public DialogControl {
public:
    DialogButton(const DialogRect& rect, const String& text, int command);

    int Command() const { return m_command; }
    const std::u32string& Text() const { return m_text; }

    void Draw(PixelCanvas& canvas, bool focused) override;
    bool OnKey(const DialogKeyEvent& event) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseUp(int x, int y) override;

private:
    std::u32string m_text;
    int m_command;
    bool m_tracking { false };
    bool m_pressed { false };
};

// Static text, wrapped into its rectangle. Owned by its form.
class DialogStatic : public DialogControl {
public:
    DialogStatic(const DialogRect& rect, const String& text);
    bool IsFocusable() const override { return false; }
    void Draw(PixelCanvas& canvas, bool focused) override;

private:
    std::u32string m_text;
};

} // namespace KOLVO
