/*
 * Paints a body into the manager's back buffer: the bitmap or else the fill, then the text on top.
 * Draw takes a rect in the body's coordinates and shifts it by the body's absolute position.
 * LayoutText leaves its result in m_textRect and m_layoutData, which Draw reads after renewing a
 * stale layout; TextExtent reads the rect as it stands.
 */
#include "render/SoftwareControlBody.h"

#include "codecs/PixelFormat.h"
#include "render/Bitmap.h"
#include "render/Font.h"
#include "render/SoftwareBitmap.h"
#include "render/SoftwareBlitter.h"
#include "render/SoftwareControlManager.h"

namespace KOLVO {

SoftwareControlBody::SoftwareControlBody(SoftwareControlManager* manager, Control* control)
    : BaseControlBody(manager, control)
{
}

SoftwareControlManager* SoftwareControlBody::Display() const
{
    // The manager may be gone; then the body draws nothing.
    return static_cast<SoftwareControlManager*>(Manager());
}

void SoftwareControlBody::LayoutText()
{
    ObjectLock guard(*this);
    // Cleared first, so that a body without font or text has an empty extent and still counts as
    // laid out.
    m_textRect = {};
    m_layoutData = 0;
    if (HasFontAndText()) {
        Size size = GetSize();
        FontShown()->Layout(m_textRect, m_layoutData, GetText(), 0, -1, { 0, 0, size.width, size.height },
            GetVerticalAlignment(), GetHorizontalAlignment());
    }
    SetLayoutValid();
}

Size SoftwareControlBody::TextExtent()
{
    return { float(m_textRect.Width()), float(m_textRect.Height()) };
}

void SoftwareControlBody::Draw(const Rect& r)
{
    ObjectLock guard(*this);
    SoftwareControlManager* display = Display();
    if (!display)
        return;
    const BitmapInfo& target = display->BackBuffer();
    Rect absolute = GetAbsoluteRect();
    Size size = GetSize();
    Rect dest = Snap(r.Offset(absolute.TopLeft()));
    if (Bitmap* bitmap = BitmapShown()) {
        Rect source = GetSourceRect();
        // Maps the drawn part back into the picture: a source 200 wide on a body 100 wide gives 2,
        // so columns 10 to 20 read 20 to 40 from the source's left edge. A body without width gets
        // 0 instead of a division by zero.
        float sx = size.width > 0 ? source.Width() / size.width : 0;
        float sy = size.height > 0 ? source.Height() / size.height : 0;
        Rect from = Snap(r.Scale(sx, sy).Offset(source.TopLeft()));
        IntRect to = IntRect::Truncate(dest);
        IntRect src = IntRect::Truncate(from);
        const BitmapInfo& pixels = bitmap->Info();
        auto* software = dynamic_cast<SoftwareBitmap*>(bitmap);
        if (!to.IsEmpty() && !src.IsEmpty()) {
            if (software && software->BlendsAlpha()) {
                SoftwareBlitter::Blend(target, to, pixels, src);
            } else {
                // A bitmap of another class has no packed key ready, so its key is packed at each
                // draw.
                uint32_t key = software ? software->KeyPixel() : PackColour(pixels.format, pixels.keyColour);
                bool keyed = (pixels.flags & kBitmapColourKey) != 0;
                SoftwareBlitter::Copy(target, to, pixels, src, keyed ? &key : nullptr);
            }
        }
    } else if (!IsTransparent()) {
        // The fill is reached only without a bitmap, so keyed or blended pixels of a picture show
        // what the back buffer already holds.
        IntRect to = IntRect::Truncate(dest);
        if (!to.IsEmpty())
            SoftwareBlitter::Fill(target, to, PackColour(target.format, GetColor()));
    }
    if (HasFontAndText()) {
        if (IsLayoutStale())
            LayoutText();
        Point offset = TextOffset();
        Rect box { float(m_textRect.left), float(m_textRect.top), float(m_textRect.right), float(m_textRect.bottom) };
        box = box.Offset({ absolute.left - offset.x, absolute.top - offset.y });
        // The text box keeps its full place while the clip limits drawing to the part of the body
        // asked for.
        Rect clip = Intersection(r.Offset(absolute.TopLeft()), absolute);
        FontShown()->Draw(target, GetText(), 0, -1, IntRect::Truncate(box), m_layoutData, IntRect::Truncate(clip));
    }
}

} // namespace KOLVO
