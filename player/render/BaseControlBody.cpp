#include "render/BaseControlBody.h"

#include "codecs/BitmapInfo.h"
#include "render/BaseControlManager.h"
#include "render/Bitmap.h"
#include "render/Control.h"
#include "render/ControlAugmentation.h"
#include "render/ControlObserver.h"
#include "render/Font.h"
#include "render/SelectionMask.h"

#include <algorithm>

namespace KOLVO {

namespace {

float Clamp01(float value)
{
    if (!(value > 0))
        return 0;
    return value > 1 ? 1 : value;
}

} // namespace

BaseControlBody::BaseControlBody(BaseControlManager* manager, Control* control)
    : m_manager(manager)
    , m_control(control)
{
    if (manager) {
        ShareLockOf(manager);
        manager->BodyCreated(*this);
    }
    if (control)
        m_observers.push_back(control);
}

BaseControlBody::~BaseControlBody()
{
    ObjectLock guard(*this);
    if (IsConnected() && m_manager) {
        // Hidden first, so that the manager lets go of the pointer and the
        // focus with the usual events.
        if (IsShown()) {
            m_state &= uint8_t(~kBodyVisible);
            RecomputeShown(true);
        }
        if (HasCapture())
            m_manager->ReleaseBody(*this);
    }
    BasicMap<String, RefPointer<ControlAugmentation>> augmentations;
    augmentations.swap(m_augmentations);
    for (auto& entry : augmentations)
        entry.second->Detach();
    augmentations.clear();
    BasicArray<ControlEventNotification*> observers(m_observers.begin(), m_observers.end());
    for (ControlEventNotification* observer : observers) {
        if (observer == m_control)
            continue;
        if (auto* watcher = dynamic_cast<ControlObserver*>(observer))
            watcher->StopObserving();
    }
    m_observers.clear();
    while (m_firstChild)
        m_firstChild->DetachInternal();
    if (m_parent)
        DetachInternal();
    if (m_bitmap)
        m_bitmap->RemoveUser(this);
    if (m_manager)
        m_manager->BodyDestroyed(*this);
}

ControlManager* BaseControlBody::GetManager()
{
    return m_manager;
}

bool BaseControlBody::IsRoot() const
{
    return m_manager && m_manager->RootBody() == this;
}

bool BaseControlBody::IsAncestorOf(const BaseControlBody* body) const
{
    for (const BaseControlBody* node = body; node; node = node->m_parent)
        if (node == this)
            return true;
    return false;
}

// Augmentations and observers

bool BaseControlBody::AddAugmentation(const String& name, ControlAugmentation* augmentation)
{
    ObjectLock guard(*this);
    if (!augmentation || m_augmentations.count(name))
        return false;
    m_augmentations.emplace(name, augmentation);
    return true;
}

bool BaseControlBody::RemoveAugmentation(ControlAugmentation* augmentation)
{
    ObjectLock guard(*this);
    for (auto it = m_augmentations.begin(); it != m_augmentations.end(); ++it) {
        if (it->second.Get() != augmentation)
            continue;
        // The entry's reference may be the last; let it go after the erase.
        RefPointer<ControlAugmentation> keep = std::move(it->second);
        m_augmentations.erase(it);
        return true;
    }
    return false;
}

bool BaseControlBody::FindAugmentation(const String& name, RefPointer<ControlAugmentation>& out)
{
    ObjectLock guard(*this);
    auto found = m_augmentations.find(name);
    if (found == m_augmentations.end())
        return false;
    out = found->second;
    return true;
}

void BaseControlBody::AddObserver(ControlObserver* observer)
{
    ObjectLock guard(*this);
    if (observer)
        m_observers.push_back(observer);
}

void BaseControlBody::RemoveObserver(ControlObserver* observer)
{
    ObjectLock guard(*this);
    auto found = std::find(m_observers.begin(), m_observers.end(), static_cast<ControlEventNotification*>(observer));
    if (found != m_observers.end())
        m_observers.erase(found);
}

// The tree

void BaseControlBody::InvalidateBody()
{
    if (IsConnected())
        Invalidate(nullptr);
}

void BaseControlBody::Link(BaseControlBody* parent, BaseControlBody* sibling)
{
    m_parent = parent;
    if (!sibling) {
        // At the front.
        m_previous = nullptr;
        m_next = parent->m_firstChild;
        if (m_next)
            m_next->m_previous = this;
        else
            parent->m_lastChild = this;
        parent->m_firstChild = this;
    } else if (sibling == parent) {
        // At the back.
        m_next = nullptr;
        m_previous = parent->m_lastChild;
        if (m_previous)
            m_previous->m_next = this;
        else
            parent->m_firstChild = this;
        parent->m_lastChild = this;
    } else {
        // Directly in front of the sibling.
        m_next = sibling;
        m_previous = sibling->m_previous;
        sibling->m_previous = this;
        if (m_previous)
            m_previous->m_next = this;
        else
            parent->m_firstChild = this;
    }
}

void BaseControlBody::Unlink()
{
    if (!m_parent)
        return;
    if (m_previous)
        m_previous->m_next = m_next;
    else
        m_parent->m_firstChild = m_next;
    if (m_next)
        m_next->m_previous = m_previous;
    else
        m_parent->m_lastChild = m_previous;
    m_parent = m_next = m_previous = nullptr;
}

void BaseControlBody::RecomputeAbsolute(bool subtree)
{
    Point origin = m_parent ? m_parent->m_absolute.TopLeft() : Point {};
    m_absolute = Rect::FromOriginSize({ origin.x + m_position.x, origin.y + m_position.y }, m_size);
    if (!subtree)
        return;
    for (BaseControlBody* child = m_firstChild; child; child = child->m_next)
        child->RecomputeAbsolute(true);
}

void BaseControlBody::MarkConnected(bool connected)
{
    SetBit(kBodyConnected, connected);
    if (connected)
        Notify([](ControlEventNotification& o) { o.Connected(); });
    else
        Notify([](ControlEventNotification& o) { o.Disconnected(); });
    for (BaseControlBody* child = m_lastChild; child; child = child->m_previous)
        child->MarkConnected(connected);
}

bool BaseControlBody::Attach(ControlBody* parentBody, ControlBody* siblingBody)
{
    ObjectLock guard(*this);
    if (IsFixed())
        return false;
    auto* parent = dynamic_cast<BaseControlBody*>(parentBody);
    auto* sibling = dynamic_cast<BaseControlBody*>(siblingBody);
    if ((parentBody && !parent) || (siblingBody && !sibling))
        return false;
    if (!parent && sibling)
        parent = sibling->m_parent;
    if (parent) {
        // A body never goes below itself; the sibling must be a child of the
        // parent (or the parent itself, for the back).
        if (IsAncestorOf(parent))
            return false;
        if (sibling && sibling != parent && sibling->m_parent != parent)
            return false;
        if (parent->m_manager != m_manager)
            return false;
    }
    BaseControlBody* oldParent = m_parent;
    if (oldParent) {
        if (parent == oldParent)
            return PlaceInFrontOf(sibling);
        InvalidateBody();
        Unlink();
        if (!parent) {
            ReleaseMouse();
            RecomputeLive();
            RecomputeShown(true);
            RecomputeUsable();
            MarkConnected(false);
        }
    }
    if (parent) {
        Link(parent, sibling);
        RecomputeAbsolute(true);
        if (!oldParent) {
            MarkConnected(true);
            if (!RecomputeLive()) {
                Unlink();
                RecomputeLive();
                MarkConnected(false);
                return false;
            }
        } else {
            // Moved between parents: the states follow the new parent.
            RecomputeLive();
        }
        RecomputeUsable();
        RecomputeShown(true);
        InvalidateBody();
    }
    if (parent != oldParent)
        Notify([](ControlEventNotification& o) { o.ParentChanged(); });
    return true;
}

void BaseControlBody::DetachInternal()
{
    // The manager's layers are fixed; their teardown bypasses the refusal.
    uint8_t fixed = m_state & kBodyFixed;
    m_state &= uint8_t(~kBodyFixed);
    Attach(nullptr, nullptr);
    m_state |= fixed;
}

bool BaseControlBody::PlaceInFrontOf(ControlBody* target)
{
    ObjectLock guard(*this);
    if (IsFixed() || !m_parent)
        return false;
    auto* x = dynamic_cast<BaseControlBody*>(target);
    if (target && !x)
        return false;
    if ((!x && !m_previous) || (x == m_parent && !m_next) || x == this || (x && x == m_next))
        return true;
    if (x && x != m_parent && x->m_parent != m_parent)
        return false;
    BaseControlBody* parent = m_parent;
    InvalidateBody();
    Unlink();
    Link(parent, x);
    InvalidateBody();
    Notify([](ControlEventNotification& o) { o.OrderChanged(); });
    return true;
}

bool BaseControlBody::PlaceBehind(ControlBody* target)
{
    ObjectLock guard(*this);
    if (IsFixed() || !m_parent)
        return false;
    auto* x = dynamic_cast<BaseControlBody*>(target);
    if (!x || x->m_parent != m_parent)
        return false;
    return PlaceInFrontOf(x->m_next ? static_cast<ControlBody*>(x->m_next) : m_parent);
}

// Derived states

bool BaseControlBody::RecomputeLive()
{
    bool active = (m_state & kBodyActive) != 0;
    bool live = m_parent ? (m_parent->IsLive() && active) : (IsRoot() && active);
    bool answer = true;
    if (live != IsLive()) {
        if (live) {
            bool allowed = true;
            Notify([&allowed](ControlEventNotification& o) {
                if (!o.CanActivate())
                    allowed = false;
            });
            if (allowed)
                SetBit(kBodyLive, true);
            else
                answer = false;
        } else {
            SetBit(kBodyLive, false);
            Notify([](ControlEventNotification& o) { o.Deactivated(); });
        }
    }
    for (BaseControlBody* child = m_lastChild; child; child = child->m_previous)
        if (!child->RecomputeLive())
            answer = false;
    return answer;
}

void BaseControlBody::RecomputeShown(bool top)
{
    bool visible = (m_state & kBodyVisible) != 0;
    bool shown = m_parent ? (m_parent->IsShown() && visible) : (IsRoot() && visible);
    bool changed = shown != IsShown();
    if (changed) {
        if (top) {
            // Redraw what it covered or will cover.
            SetBit(kBodyShown, true);
            InvalidateBody();
        }
        SetBit(kBodyShown, shown);
        if (!shown && IsConnected() && m_manager)
            m_manager->BodyHidden(*this);
        Notify([](ControlEventNotification& o) { o.VisibilityChanged(); });
    }
    if (changed || top)
        for (BaseControlBody* child = m_lastChild; child; child = child->m_previous)
            child->RecomputeShown(false);
    if (top && changed && IsConnected() && m_manager)
        m_manager->UpdateRollover();
}

void BaseControlBody::RecomputeUsable()
{
    bool enabled = (m_state & kBodyEnabled) != 0;
    bool usable = m_parent ? (m_parent->IsUsable() && enabled) : enabled;
    if (usable != IsUsable()) {
        SetBit(kBodyUsable, usable);
        if (usable) {
            Notify([](ControlEventNotification& o) { o.Enabled(); });
        } else {
            if (m_manager)
                m_manager->BodyUnusable(*this);
            m_heldButtons = 0;
            Notify([](ControlEventNotification& o) { o.Disabled(); });
        }
    }
    for (BaseControlBody* child = m_lastChild; child; child = child->m_previous)
        child->RecomputeUsable();
}

// Geometry

bool BaseControlBody::SetPosition(Point position)
{
    ObjectLock guard(*this);
    if (IsFixed())
        return false;
    if (position == m_position)
        return true;
    InvalidateBody();
    m_position = position;
    if (IsConnected())
        RecomputeAbsolute(true);
    InvalidateBody();
    NotifyMoved();
    return true;
}

bool BaseControlBody::SetSize(Size size)
{
    ObjectLock guard(*this);
    if (IsFixed() || size.width < 0 || size.height < 0)
        return false;
    if (size == m_size)
        return true;
    InvalidateBody();
    m_size = size;
    if (IsConnected())
        RecomputeAbsolute(false);
    InvalidateBody();
    NotifyResized();
    m_layoutStale = true;
    Notify([](ControlEventNotification& o) { o.ContentChanged(); });
    return true;
}

bool BaseControlBody::SetBounds(const Rect& bounds)
{
    ObjectLock guard(*this);
    if (IsFixed() || bounds.left > bounds.right || bounds.top > bounds.bottom)
        return false;
    Point position { bounds.left, bounds.top };
    Size size { bounds.right - bounds.left, bounds.bottom - bounds.top };
    bool moved = position != m_position;
    bool resized = size != m_size;
    if (!moved && !resized)
        return true;
    InvalidateBody();
    m_position = position;
    m_size = size;
    if (IsConnected())
        RecomputeAbsolute(moved);
    InvalidateBody();
    if (resized) {
        if (moved)
            NotifyMovedAndResized();
        else
            NotifyResized();
        m_layoutStale = true;
        Notify([](ControlEventNotification& o) { o.ContentChanged(); });
    } else {
        NotifyMoved();
    }
    return true;
}

void BaseControlBody::SetLayerSize(Size size)
{
    ObjectLock guard(*this);
    if (size == m_size && m_absolute.Width() == size.width && m_absolute.Height() == size.height)
        return;
    m_size = size;
    RecomputeAbsolute(true);
    NotifyResized();
    m_layoutStale = true;
    Notify([](ControlEventNotification& o) { o.ContentChanged(); });
}

void BaseControlBody::MakeLayer(uint8_t bits)
{
    m_state |= uint8_t(bits | kBodyFixed);
    SetAppearanceBit(kBodyTransparencyRequested, true);
    SetAppearanceBit(kBodyTransparent, true);
}

void BaseControlBody::NotifyMoved()
{
    Notify([](ControlEventNotification& o) { o.Moved(); });
}

void BaseControlBody::NotifyResized()
{
    Notify([](ControlEventNotification& o) { o.Resized(); });
}

void BaseControlBody::NotifyMovedAndResized()
{
    Notify([](ControlEventNotification& o) { o.MovedAndResized(); });
}

bool BaseControlBody::HitTest(Point point)
{
    ObjectLock guard(*this);
    if (m_mask)
        return m_mask->HitTest(point);
    return !IsTransparent();
}

// Appearance and input state

bool BaseControlBody::SetVisible(bool visible)
{
    ObjectLock guard(*this);
    if (IsFixed())
        return false;
    SetBit(kBodyVisible, visible);
    if (IsConnected())
        RecomputeShown(true);
    return true;
}

bool BaseControlBody::SetEnabled(bool enabled)
{
    ObjectLock guard(*this);
    SetBit(kBodyEnabled, enabled);
    RecomputeUsable();
    return true;
}

bool BaseControlBody::SetActive(bool active)
{
    ObjectLock guard(*this);
    SetBit(kBodyActive, active);
    if (IsConnected())
        return RecomputeLive();
    return true;
}

bool BaseControlBody::SetFocus(bool focus)
{
    ObjectLock guard(*this);
    if (!focus) {
        if (HasFocus())
            return m_manager->FocusBody(nullptr, false, false);
        return true;
    }
    if (!IsConnected() || !m_manager)
        return false;
    return m_manager->FocusBody(this, false, false);
}

bool BaseControlBody::HasFocus()
{
    return m_manager && m_manager->FocusBody() == this;
}

void BaseControlBody::SetInputFlags(uint32_t flags)
{
    ObjectLock guard(*this);
    uint32_t before = m_inputFlags;
    if (flags == before)
        return;
    m_inputFlags = flags;
    if (IsConnected() && m_manager)
        m_manager->BodyInputFlagsChanged(*this, before);
}

void BaseControlBody::SetPointerInside(bool inside)
{
    SetAppearanceBit(kBodyPointerInside, inside);
}

bool BaseControlBody::CaptureMouse()
{
    ObjectLock guard(*this);
    if (!IsConnected() || !m_manager)
        return false;
    return m_manager->CaptureBody(*this);
}

bool BaseControlBody::ReleaseMouse()
{
    ObjectLock guard(*this);
    if (!HasCapture())
        return true;
    return m_manager->ReleaseBody(*this);
}

bool BaseControlBody::HasCapture()
{
    return m_manager && m_manager->IsCapturing() && m_manager->RolloverBody() == this;
}

bool BaseControlBody::SetCursorShape(uint32_t id, uint32_t argument)
{
    ObjectLock guard(*this);
    m_cursorId = id;
    m_cursorArgument = argument;
    if (IsConnected() && m_manager && m_manager->RolloverBody() == this)
        m_manager->SetCursorShape(id, argument);
    return true;
}

bool BaseControlBody::HasBitmapTransparency() const
{
    const BitmapInfo& info = m_bitmap->Info();
    return (info.flags & (kBitmapColourKey | kBitmapAlpha | kBitmapAlphaOrARGB)) != 0;
}

bool BaseControlBody::SetTransparent(bool transparent)
{
    ObjectLock guard(*this);
    bool requested = (m_appearance & kBodyTransparencyRequested) != 0;
    if (transparent == requested)
        return true;
    if (!transparent && RequiresTransparency())
        return false;
    SetAppearanceBit(kBodyTransparencyRequested, transparent);
    if (!m_bitmap && IsTransparent() != transparent)
        SetAppearanceBit(kBodyTransparent, transparent);
    InvalidateBody();
    return true;
}

bool BaseControlBody::SetColor(float red, float green, float blue, float alpha)
{
    ObjectLock guard(*this);
    Colour colour { Clamp01(red), Clamp01(green), Clamp01(blue), Clamp01(alpha) };
    if (colour == m_colour)
        return true;
    m_colour = colour;
    if (IsConnected() && !m_bitmap && !IsTransparent())
        InvalidateBody();
    return true;
}

RefPointer<SelectionMask> BaseControlBody::GetSelectionMask()
{
    ObjectLock guard(*this);
    return m_mask;
}

bool BaseControlBody::SetSelectionMask(SelectionMask* mask)
{
    ObjectLock guard(*this);
    if (mask == m_mask.Get())
        return true;
    m_mask = mask;
    if (IsConnected() && m_manager)
        m_manager->UpdateRollover();
    return true;
}

// Bitmap

void BaseControlBody::GetBitmap(RefPointer<Bitmap>& bitmap, Rect& source)
{
    ObjectLock guard(*this);
    bitmap = m_bitmap;
    source = m_source;
}

void BaseControlBody::ApplySourceSize()
{
    if (m_bitmap && (m_inputFlags & kInputSizeFollowsSource))
        SetSize({ m_source.Width(), m_source.Height() });
}

bool BaseControlBody::SetBitmap(Bitmap* bitmap, const Rect* source)
{
    ObjectLock guard(*this);
    Rect rect;
    if (source)
        rect = *source;
    else if (bitmap)
        rect = { 0, 0, bitmap->Info().width, bitmap->Info().height };
    if (bitmap == m_bitmap.Get()) {
        if (rect == m_source)
            return true;
    } else {
        if (m_bitmap)
            m_bitmap->RemoveUser(this);
        m_bitmap = bitmap;
        if (m_bitmap)
            m_bitmap->AddUser(this);
    }
    m_source = rect;
    ApplySourceSize();
    bool transparent = m_bitmap ? HasBitmapTransparency() : (m_appearance & kBodyTransparencyRequested) != 0;
    SetAppearanceBit(kBodyTransparent, transparent);
    InvalidateBody();
    return true;
}

bool BaseControlBody::SetSourceRect(const Rect* source)
{
    ObjectLock guard(*this);
    Rect rect;
    if (source)
        rect = *source;
    else if (m_bitmap)
        rect = { 0, 0, m_bitmap->Info().width, m_bitmap->Info().height };
    if (rect == m_source)
        return true;
    m_source = rect;
    ApplySourceSize();
    InvalidateBody();
    return true;
}

// Text

bool BaseControlBody::HasFontAndText() const
{
    return m_font && !m_text.IsEmpty();
}

void BaseControlBody::TextAttributeChanged(bool hadText, void (BaseControlBody::*hook)())
{
    // Text that goes away must be erased as well as text that arrives.
    if (IsConnected() && (hadText || HasFontAndText()))
        InvalidateBody();
    (this->*hook)();
    m_layoutStale = true;
    Notify([](ControlEventNotification& o) { o.ContentChanged(); });
}

RefPointer<Font> BaseControlBody::GetFont()
{
    ObjectLock guard(*this);
    return m_font;
}

bool BaseControlBody::SetFont(Font* font)
{
    ObjectLock guard(*this);
    if (font == m_font.Get())
        return true;
    bool hadText = HasFontAndText();
    m_font = font;
    TextAttributeChanged(hadText, &BaseControlBody::FontChanged);
    return true;
}

bool BaseControlBody::SetText(const String& text)
{
    ObjectLock guard(*this);
    if (text == m_text)
        return true;
    bool hadText = HasFontAndText();
    m_text = text;
    TextAttributeChanged(hadText, &BaseControlBody::TextChanged);
    return true;
}

void BaseControlBody::GetAlignment(uint32_t& horizontal, uint32_t& vertical)
{
    ObjectLock guard(*this);
    horizontal = m_horizontal;
    vertical = m_vertical;
}

bool BaseControlBody::SetAlignment(uint32_t horizontal, uint32_t vertical)
{
    ObjectLock guard(*this);
    bool horizontalChanged = horizontal != m_horizontal;
    bool verticalChanged = vertical != m_vertical;
    if (!horizontalChanged && !verticalChanged)
        return true;
    bool hadText = HasFontAndText();
    m_horizontal = horizontal;
    m_vertical = vertical;
    if (IsConnected() && (hadText || HasFontAndText()))
        InvalidateBody();
    if (horizontalChanged)
        HorizontalAlignmentChanged();
    if (verticalChanged)
        VerticalAlignmentChanged();
    m_layoutStale = true;
    Notify([](ControlEventNotification& o) { o.ContentChanged(); });
    return true;
}

bool BaseControlBody::SetHorizontalAlignment(uint32_t alignment)
{
    ObjectLock guard(*this);
    if (alignment == m_horizontal)
        return true;
    bool hadText = HasFontAndText();
    m_horizontal = alignment;
    TextAttributeChanged(hadText, &BaseControlBody::HorizontalAlignmentChanged);
    return true;
}

bool BaseControlBody::SetVerticalAlignment(uint32_t alignment)
{
    ObjectLock guard(*this);
    if (alignment == m_vertical)
        return true;
    bool hadText = HasFontAndText();
    m_vertical = alignment;
    TextAttributeChanged(hadText, &BaseControlBody::VerticalAlignmentChanged);
    return true;
}

void BaseControlBody::GetTextOffset(float& x, float& y)
{
    ObjectLock guard(*this);
    x = m_textOffset.x;
    y = m_textOffset.y;
}

void BaseControlBody::SetTextOffset(float x, float y)
{
    ObjectLock guard(*this);
    Point offset { x, y };
    if (offset == m_textOffset)
        return;
    m_textOffset = offset;
    if (IsConnected() && HasFontAndText())
        InvalidateBody();
}

Size BaseControlBody::GetTextExtent()
{
    ObjectLock guard(*this);
    if (m_layoutStale)
        LayoutText();
    return TextExtent();
}

void BaseControlBody::MeasureText(Size& out, float width)
{
    ObjectLock guard(*this);
    out = {};
    if (HasFontAndText())
        m_font->Measure(out, m_text, width, 0, -1);
}

bool BaseControlBody::SizeToText(float width)
{
    ObjectLock guard(*this);
    Size size;
    MeasureText(size, width);
    if (m_bitmap)
        size.height = std::min(size.height, m_source.Height());
    return SetSize(size);
}

bool BaseControlBody::SizeToTextAtWidth()
{
    ObjectLock guard(*this);
    Size size;
    MeasureText(size, m_size.width);
    if (m_bitmap)
        size.height = std::min(size.height, m_source.Height());
    return SetSize({ m_size.width, size.height });
}

void BaseControlBody::Invalidate(const Rect* rect)
{
    ObjectLock guard(*this);
    if (!IsShown() || !m_manager)
        return;
    Rect area = rect ? rect->Offset(m_absolute.TopLeft()) : m_absolute;
    m_manager->Invalidate(area);
}

} // namespace KOLVO
