#pragma once

#include "render/PlatformBitmap.h"

namespace KOLVO {

// A display bitmap in a buffer of its own, in the screen's format (or 32-bit
// ARGB for alpha), with an optional colour key. Made by the software bitmap
// factory; see PlatformBitmap for what it holds.
class SoftwareBitmap : public PlatformBitmap {
public:
    using PlatformBitmap::PlatformBitmap;

    // A fresh surface of capacity pixels in the format, filled with 0.
    bool Create(uint32_t flags, Size size, Size capacity, uint32_t format, const Colour& key);
    // Holds the manager's lock from a successful lock to the unlock, so that
    // no drawing reads pixels half written.
    bool Lock(uint32_t access) override;
    void Unlock() override;

    bool BlendsAlpha() const { return m_blends; }
    // The key as a pixel of the bitmap's format.
    uint32_t KeyPixel() const { return m_keyPixel; }
    // Whether its format was the screen's when it was made (and must follow
    // the screen's format).
    bool FollowsScreenFormat() const { return m_followsScreen; }
    void SetFollowsScreenFormat(bool follows) { m_followsScreen = follows; }

private:
    bool m_blends { false };
    bool m_followsScreen { false };
    uint32_t m_keyPixel { 0 };
    int m_locks { 0 };
};

} // namespace KOLVO
