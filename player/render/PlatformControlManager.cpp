/*
 * Ties a control manager to the one window it owns. A window that closes is parked in m_closed,
 * not freed, because its own HandleMessage may still be running.
 */
#include "render/PlatformControlManager.h"

#include "render/PlatformWindow.h"
#include "render/PowerManagementMessage.h"
#include "render/SDLTechnology.h"

namespace KOLVO {

PlatformControlManager::PlatformControlManager() = default;

PlatformControlManager::~PlatformControlManager() = default;

void* PlatformControlManager::GetWindowHandle()
{
    return m_window ? m_window->GetHandle() : nullptr;
}

bool PlatformControlManager::Initialize()
{
    m_technology = SDLTechnology::Get();
    if (!m_technology)
        return false;
    return BaseControlManager::Initialize();
}

bool PlatformControlManager::CreateWindow(std::unique_ptr<PlatformWindow> window)
{
    // The parked window of an earlier close is freed here.
    m_closed.reset();
    m_window = std::move(window);
    return m_window != nullptr;
}

void PlatformControlManager::WindowClosed()
{
    ObjectLock guard(*this);
    // The base runs while m_window is still set; after DropWindow, GetWindowHandle gives null.
    BaseControlManager::WindowClosed();
    DropWindow();
}

void PlatformControlManager::DropWindow()
{
    if (m_window)
        m_closed = std::move(m_window);
}

bool PlatformControlManager::SetSystemCursor()
{
    return !GetCursorControl();
}

bool PlatformControlManager::PowerEvent(uint32_t code)
{
    return PowerManagementMessage::Broadcast(*this, code);
}

} // namespace KOLVO
