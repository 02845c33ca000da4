/*
 * Adds to the base bitmap a blend flag, a packed key and a lock count; Unlock releases the
 * manager's lock only while the count shows a successful Lock, so a stray Unlock does nothing.
 */
#include "render/SoftwareBitmap.h"

#include "codecs/PixelFormat.h"

namespace KOLVO {

bool SoftwareBitmap::Create(uint32_t flags, Size size, Size capacity, uint32_t format, const Colour& key)
{
    if (!Allocate(flags, size, capacity, format, key))
        return false;
    m_blends = (flags & (kBitmapAlpha | kBitmapAlphaOrARGB)) != 0 && HasAlphaChannel(format);
    m_keyPixel = (flags & kBitmapColourKey) ? PackColour(format, key) : 0;
    return true;
}

bool SoftwareBitmap::Lock(uint32_t access)
{
    if (!BaseBitmap::Lock(access))
        return false;
    EnterLock();
    ++m_locks;
    return true;
}

void SoftwareBitmap::Unlock()
{
    if (m_locks == 0)
        return;
    --m_locks;
    LeaveLock();
}

} // namespace KOLVO
