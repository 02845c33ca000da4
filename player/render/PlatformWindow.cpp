/*
 * Turns window messages into calls on the control manager, or into changes of the player's mute
 * and pause switches, and returns the answer to each message. Between messages it keeps a mask of
 * held buttons: the first press captures the mouse, the last release frees it, and a lost capture
 * becomes a release of each held button. While the player is paused, new input is dropped before
 * it reaches the dispatch.
 */
#include "render/PlatformWindow.h"

#include "app/PlayerSwitches.h"
#include "render/PlatformControlManager.h"

#include <cstring>

namespace KOLVO {

namespace {

// The smallest positive normal float: where a lost capture lets go.
float LostCapturePoint()
{
    // Exponent field 1 with a zero fraction is 2 to the power -126, about 1.18e-38: next to the
    // origin, yet not equal to 0.
    uint32_t bits = 0x00800000;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

PlatformWindow::PlatformWindow(PlatformControlManager* manager)
    : m_manager(manager)
{
}

int64_t PlatformWindow::HandleMessage(const WindowMessage& message)
{
    PlatformControlManager* manager = m_manager;
    if (!manager)
        return 0;
    // A paused title takes no input; letting go of a key or a button still
    // reaches it, so nothing stays pressed.
    if (PlayerSwitches::Instance().Paused()
        && (message.type == WindowMessage::kKeyDown || message.type == WindowMessage::kCharacter
            || message.type == WindowMessage::kMouseMove || message.type == WindowMessage::kButtonDown))
        return 0;
    switch (message.type) {
    case WindowMessage::kDestroy:
        // A kCaptureChanged that arrives after this finds no held button and sends no releases.
        m_captureMask = 0;
        manager->WindowClosed();
        return 0;
    case WindowMessage::kMove:
        manager->WindowMoved(message.point);
        return 0;
    case WindowMessage::kActivate:
    case WindowMessage::kShow:
        manager->WindowActivationChanged(message.flag);
        return 0;
    case WindowMessage::kSetFocus:
        manager->WindowFocusChanged(true);
        return 0;
    case WindowMessage::kKillFocus:
        if (!message.toChild)
            manager->WindowFocusChanged(false);
        return 0;
    case WindowMessage::kPaint:
        if (!message.rect.IsEmpty())
            manager->Repaint(message.rect);
        return 0;
    case WindowMessage::kClose:
        // The manager can veto the close. WindowClosed is called from kDestroy, not here.
        if (!manager->QueryClose())
            return 0;
        Destroy();
        return 0;
    case WindowMessage::kSetCursor:
        ShowSystemCursor(manager->SetSystemCursor());
        return 1;
    case WindowMessage::kPower:
        // Only a suspend query passes a refusal on; for other codes the manager's answer is
        // dropped.
        if (message.code == kPowerQuerySuspend)
            return manager->PowerEvent(message.code) ? 1 : kPowerRefused;
        manager->PowerEvent(message.code);
        return 1;
    case WindowMessage::kDisplayChange:
        manager->DisplayChanged();
        return 0;
    case WindowMessage::kKeyDown:
    case WindowMessage::kKeyUp:
        if (message.code && message.code <= 255)
            manager->RawKey(message.code, message.type == WindowMessage::kKeyDown, message.flag);
        return 0;
    case WindowMessage::kCharacter:
        manager->RawCharacter(message.code, message.flag);
        return 0;
    case WindowMessage::kSize:
        manager->WindowResized(message.size);
        return 0;
    case WindowMessage::kMouseMove:
        manager->RawMouseMove(message.point);
        return 0;
    case WindowMessage::kButtonDown: {
        if (message.button > 2)
            return 0;
        // With the primary button held the mask is 1; a secondary press makes it 3 without
        // capturing again.
        if (m_captureMask == 0)
            CaptureMouse(true);
        m_captureMask |= 1u << message.button;
        manager->RawMouseButton(message.point, message.button, true, message.doubleClick);
        return 0;
    }
    case WindowMessage::kButtonUp: {
        if (message.button > 2)
            return 0;
        // From mask 3, releasing button 0 leaves 2 and the capture stays; releasing button 1 then
        // gives 0 and frees the mouse.
        m_captureMask &= ~(1u << message.button);
        if (m_captureMask == 0)
            CaptureMouse(false);
        manager->RawMouseButton(message.point, message.button, false, false);
        return 0;
    }
    case WindowMessage::kCaptureChanged: {
        // A lost capture lets go of every held button, so no control stays
        // pressed.
        uint32_t mask = m_captureMask;
        // Cleared before the calls below, which work from the copy, so a handler that reads
        // CaptureMask or a nested capture message sees nothing held.
        m_captureMask = 0;
        CaptureMouse(false);
        float m = LostCapturePoint();
        for (uint32_t button = 0; button < 3; ++button)
            if (mask & (1u << button))
                manager->RawMouseButton({ m, m }, button, false, false);
        return 0;
    }
    case WindowMessage::kToggleFullscreen:
        manager->ToggleFullscreen();
        return 0;
    case WindowMessage::kScreenshot:
        manager->SaveScreenshot();
        return 0;
    case WindowMessage::kToggleMute:
        PlayerSwitches::Instance().SetMuted(!PlayerSwitches::Instance().Muted());
        return 0;
    case WindowMessage::kTogglePause:
        PlayerSwitches::Instance().SetPaused(!PlayerSwitches::Instance().Paused());
        return 0;
    case WindowMessage::kStepScale:
        manager->StepWindowScale(message.code == 1 ? 1 : -1);
        return 0;
    }
    return 0;
}

} // namespace KOLVO
