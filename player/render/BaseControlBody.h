#pragma once

#include "core/Containers.h"
#include "render/ControlBody.h"

namespace KOLVO {

class BaseControlManager;
class ControlEventNotification;

// The platform-independent body: tree links, geometry, the derived states
// and the manager's input rules, appearance and text attributes. It shares
// its manager's lock; see ControlBody for what it holds.
class BaseControlBody : public ControlBody {
public:
    BaseControlBody(BaseControlManager* manager, Control* control);
    ~BaseControlBody() override;

    Control* GetControl() override { return m_control; }
    ControlManager* GetManager() override;
    bool AddAugmentation(const String& name, ControlAugmentation* augmentation) override;
    bool RemoveAugmentation(ControlAugmentation* augmentation) override;
    bool FindAugmentation(const String& name, RefPointer<ControlAugmentation>& out) override;
    void AddObserver(ControlObserver* observer) override;
    void RemoveObserver(ControlObserver* observer) override;
    bool Attach(ControlBody* parent, ControlBody* sibling) override;
    ControlBody* GetParent() override { return m_parent; }
    bool PlaceBehind(ControlBody* body) override;
    ControlBody* GetNextSibling() override { return m_next; }
    bool PlaceInFrontOf(ControlBody* body) override;
    ControlBody* GetPreviousSibling() override { return m_previous; }
    ControlBody* GetLastChild() override { return m_lastChild; }
    ControlBody* GetFirstChild() override { return m_firstChild; }
    bool IsConnected() override { return (m_state & kBodyConnected) != 0; }
    bool SetPosition(Point position) override;
    Point GetPosition() override { return m_position; }
    bool SetSize(Size size) override;
    Size GetSize() override { return m_size; }
    bool SetBounds(const Rect& bounds) override;
    Rect GetBounds() override { return Rect::FromOriginSize(m_position, m_size); }
    Rect GetAbsoluteRect() override { return m_absolute; }
    Rect GetAbsoluteRectAgain() override { return m_absolute; }
    bool HitTest(Point point) override;
    bool SetVisible(bool visible) override;
    bool IsShown() override { return (m_state & kBodyShown) != 0; }
    bool IsUsable() override { return (m_state & kBodyUsable) != 0; }
    bool SetEnabled(bool enabled) override;
    bool IsLive() override { return (m_state & kBodyLive) != 0; }
    bool SetActive(bool active) override;
    bool SetFocus(bool focus) override;
    bool HasFocus() override;
    void SetInputFlags(uint32_t flags) override;
    uint32_t GetInputFlags() override { return m_inputFlags; }
    void AddInputFlags(uint32_t flags) override { SetInputFlags(m_inputFlags | flags); }
    void RemoveInputFlags(uint32_t flags) override { SetInputFlags(m_inputFlags & ~flags); }
    uint32_t GetHeldButtons() override { return m_heldButtons; }
    bool IsPointerInside() override { return (m_appearance & kBodyPointerInside) != 0; }
    bool CaptureMouse() override;
    bool ReleaseMouse() override;
    bool HasCapture() override;
    bool SetCursorShape(uint32_t id, uint32_t argument) override;
    uint32_t GetCursorShapeId() override { return m_cursorId; }
    bool RequiresTransparency() override { return false; }
    bool SetTransparent(bool transparent) override;
    bool IsTransparent() override { return (m_appearance & kBodyTransparent) != 0; }
    bool SetColor(float red, float green, float blue, float alpha) override;
    Colour GetColor() override { return m_colour; }
    RefPointer<SelectionMask> GetSelectionMask() override;
    bool SetSelectionMask(SelectionMask* mask) override;
    void GetBitmap(RefPointer<Bitmap>& bitmap, Rect& source) override;
    bool SetBitmap(Bitmap* bitmap, const Rect* source) override;
    Rect GetSourceRect() override { return m_source; }
    bool SetSourceRect(const Rect* source) override;
    RefPointer<Font> GetFont() override;
    bool SetFont(Font* font) override;
    void GetAlignment(uint32_t& horizontal, uint32_t& vertical) override;
    bool SetAlignment(uint32_t horizontal, uint32_t vertical) override;
    uint32_t GetHorizontalAlignment() override { return m_horizontal; }
    bool SetHorizontalAlignment(uint32_t alignment) override;
    uint32_t GetVerticalAlignment() override { return m_vertical; }
    bool SetVerticalAlignment(uint32_t alignment) override;
    void GetTextOffset(float& x, float& y) override;
    void SetTextOffset(float x, float y) override;
    float GetTextOffsetX() override { return m_textOffset.x; }
    void SetTextOffsetX(float x) override { SetTextOffset(x, m_textOffset.y); }
    float GetTextOffsetY() override { return m_textOffset.y; }
    void SetTextOffsetY(float y) override { SetTextOffset(m_textOffset.x, y); }
    Size GetTextExtent() override;
    bool SizeToText(float width) override;
    bool SizeToTextAtWidth() override;
    void MeasureText(Size& out, float width) override;
    bool SetText(const String& text) override;
    String GetText() override { return m_text; }
    void Invalidate(const Rect* rect) override;
    uint8_t GetStateFlags() override { return m_state; }
    uint8_t GetAppearanceFlags() override { return m_appearance; }
    uint32_t GetCursorShapeArgument() override { return m_cursorArgument; }

    virtual void NotifyMoved();
    virtual void NotifyResized();
    virtual void NotifyMovedAndResized();
    // Called after the font, the alignments or the text changed.
    virtual void FontChanged() { }
    virtual void HorizontalAlignmentChanged() { }
    virtual void VerticalAlignmentChanged() { }
    virtual void TextChanged() { }
    virtual void LayoutText() { }
    // Draws the part r (body coordinates) into the manager's back buffer.
    virtual void Draw(const Rect& r) { }

    // The manager's side: its layers, the input rules and the draw pass.
    BaseControlManager* Manager() const { return m_manager; }
    BaseControlBody* Parent() const { return m_parent; }
    BaseControlBody* FirstChild() const { return m_firstChild; }
    BaseControlBody* LastChild() const { return m_lastChild; }
    BaseControlBody* Next() const { return m_next; }
    BaseControlBody* Previous() const { return m_previous; }
    Bitmap* BitmapShown() const { return m_bitmap.Get(); }
    Font* FontShown() const { return m_font.Get(); }
    bool IsLayoutStale() const { return m_layoutStale; }
    void SetLayoutValid() { m_layoutStale = false; }
    Point TextOffset() const { return m_textOffset; }
    // Marks a manager layer: fixed, with the given own bits.
    void MakeLayer(uint8_t bits);
    // Layers refuse callers' geometry changes; the manager sizes them.
    void SetLayerSize(Size size);
    void SetPointerInside(bool inside);
    void SetHeldButtons(uint32_t buttons) { m_heldButtons = buttons; }
    // Called by a bitmap whose pixels changed.
    void BitmapChanged() { InvalidateBody(); }
    // The manager is going: the body stays usable as a tree node only.
    void ManagerGone() { m_manager = nullptr; }
    // Sends an event to every observer still attached, control first.
    template<class F>
    void Notify(F&& event);

protected:
    bool HasFontAndText() const;
    // The size of the laid-out text box; bodies that lay text out keep it.
    virtual Size TextExtent() { return {}; }

private:
    bool IsRoot() const;
    bool IsFixed() const { return (m_state & kBodyFixed) != 0; }
    bool IsAncestorOf(const BaseControlBody* body) const;
    void SetBit(uint8_t bit, bool on)
    {
        if (on)
            m_state |= bit;
        else
            m_state &= uint8_t(~bit);
    }
    void SetAppearanceBit(uint8_t bit, bool on)
    {
        if (on)
            m_appearance |= bit;
        else
            m_appearance &= uint8_t(~bit);
    }
    void InvalidateBody();
    void Link(BaseControlBody* parent, BaseControlBody* sibling);
    void Unlink();
    void RecomputeAbsolute(bool subtree);
    bool RecomputeLive();
    void RecomputeShown(bool top);
    void RecomputeUsable();
    void MarkConnected(bool connected);
    void TextAttributeChanged(bool hadText, void (BaseControlBody::*hook)());
    void ApplySourceSize();
    bool HasBitmapTransparency() const;
    void DetachInternal();

    BaseControlManager* m_manager;
    Control* m_control;
    BaseControlBody* m_parent { nullptr };
    BaseControlBody* m_next { nullptr };
    BaseControlBody* m_previous { nullptr };
    BaseControlBody* m_firstChild { nullptr };
    BaseControlBody* m_lastChild { nullptr };
    Point m_position;
    Size m_size;
    Rect m_absolute;
    uint8_t m_state { 0 };
    uint8_t m_appearance { 0 };
    uint32_t m_inputFlags { kInputSizeFollowsSource };
    uint32_t m_heldButtons { 0 };
    uint32_t m_cursorId { 1 };
    uint32_t m_cursorArgument { 0 };
    BasicMap<String, RefPointer<ControlAugmentation>> m_augmentations;
    BasicList<ControlEventNotification*> m_observers;
    Colour m_colour { 0, 0, 0, 1 };
    RefPointer<SelectionMask> m_mask;
    RefPointer<Bitmap> m_bitmap;
    Rect m_source;
    RefPointer<Font> m_font;
    uint32_t m_horizontal { 0 };
    uint32_t m_vertical { 0 };
    Point m_textOffset;
    String m_text;
    bool m_layoutStale { false };
};

template<class F>
void BaseControlBody::Notify(F&& event)
{
    // Observers may leave (or join) while they hear the event; only those
    // attached before it and still attached are told.
    BasicArray<ControlEventNotification*> snapshot(m_observers.begin(), m_observers.end());
    for (ControlEventNotification* observer : snapshot) {
        bool attached = false;
        for (ControlEventNotification* live : m_observers)
            if (live == observer) {
                attached = true;
                break;
            }
        if (attached)
            event(*observer);
    }
}

} // namespace KOLVO
