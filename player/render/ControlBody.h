#pragma once

#include "core/Colour.h"
#include "core/Geometry.h"
#include "core/ObjectFactory.h"
#include "core/RefPointer.h"
#include "core/String.h"

#include <cstdint>

namespace KOLVO {

class Bitmap;
class Control;
class ControlAugmentation;
class ControlManager;
class ControlObserver;
class Font;
class SelectionMask;

// State bits: own bits are set by the owner, the others follow the parent.
constexpr uint8_t kBodyFixed = 0x01;
constexpr uint8_t kBodyConnected = 0x02;
constexpr uint8_t kBodyShown = 0x04;
constexpr uint8_t kBodyVisible = 0x08;
constexpr uint8_t kBodyUsable = 0x10;
constexpr uint8_t kBodyEnabled = 0x20;
constexpr uint8_t kBodyLive = 0x40;
constexpr uint8_t kBodyActive = 0x80;

// Appearance bits.
constexpr uint8_t kBodyTransparent = 0x01;
constexpr uint8_t kBodyTransparencyRequested = 0x02;
constexpr uint8_t kBodyPointerInside = 0x04;

// Input flag bits.
constexpr uint32_t kInputMouse = 0x01;
constexpr uint32_t kInputFocus = 0x02;
constexpr uint32_t kInputSizeFollowsSource = 0x04;

// The drawable, hit-testable half of a control: its place in the manager's
// body tree, its geometry, state and input flags, and what it shows. A body
// is owned by its control (which adopts it), shares the manager's lock and
// holds its bitmap, font, selection mask and augmentations by reference;
// tree links, the control, the manager and the observers are borrowed.
class ControlBody : public virtual Object {
public:
    class CreateArgs : public ObjectFactoryArgs {
    public:
        Control* control { nullptr };
    };

    virtual Control* GetControl() = 0;
    virtual ControlManager* GetManager() = 0;
    virtual bool AddAugmentation(const String& name, ControlAugmentation* augmentation) = 0;
    virtual bool RemoveAugmentation(ControlAugmentation* augmentation) = 0;
    virtual bool FindAugmentation(const String& name, RefPointer<ControlAugmentation>& out) = 0;
    virtual void AddObserver(ControlObserver* observer) = 0;
    virtual void RemoveObserver(ControlObserver* observer) = 0;
    // Into the tree under parent, directly in front of sibling (null: at the
    // front; the parent itself: at the back). A null parent with a sibling
    // means the sibling's parent; null for both detaches.
    virtual bool Attach(ControlBody* parent, ControlBody* sibling) = 0;
    virtual ControlBody* GetParent() = 0;
    virtual bool PlaceBehind(ControlBody* body) = 0;
    virtual ControlBody* GetNextSibling() = 0;
    // Null moves to the front, the parent to the back.
    virtual bool PlaceInFrontOf(ControlBody* body) = 0;
    virtual ControlBody* GetPreviousSibling() = 0;
    virtual ControlBody* GetLastChild() = 0;
    virtual ControlBody* GetFirstChild() = 0;
    virtual bool IsConnected() = 0;
    virtual bool SetPosition(Point position) = 0;
    virtual Point GetPosition() = 0;
    virtual bool SetSize(Size size) = 0;
    virtual Size GetSize() = 0;
    virtual bool SetBounds(const Rect& bounds) = 0;
    virtual Rect GetBounds() = 0;
    virtual Rect GetAbsoluteRect() = 0;
    virtual Rect GetAbsoluteRectAgain() = 0;
    // The point is in the body's own coordinates.
    virtual bool HitTest(Point point) = 0;
    virtual bool SetVisible(bool visible) = 0;
    virtual bool IsShown() = 0;
    virtual bool IsUsable() = 0;
    virtual bool SetEnabled(bool enabled) = 0;
    virtual bool IsLive() = 0;
    virtual bool SetActive(bool active) = 0;
    virtual bool SetFocus(bool focus) = 0;
    virtual bool HasFocus() = 0;
    virtual void SetInputFlags(uint32_t flags) = 0;
    virtual uint32_t GetInputFlags() = 0;
    virtual void AddInputFlags(uint32_t flags) = 0;
    virtual void RemoveInputFlags(uint32_t flags) = 0;
    virtual uint32_t GetHeldButtons() = 0;
    virtual bool IsPointerInside() = 0;
    virtual bool CaptureMouse() = 0;
    virtual bool ReleaseMouse() = 0;
    virtual bool HasCapture() = 0;
    virtual bool SetCursorShape(uint32_t id, uint32_t argument) = 0;
    virtual uint32_t GetCursorShapeId() = 0;
    virtual bool RequiresTransparency() = 0;
    virtual bool SetTransparent(bool transparent) = 0;
    virtual bool IsTransparent() = 0;
    // Components are clamped to [0, 1].
    virtual bool SetColor(float red, float green, float blue, float alpha) = 0;
    virtual Colour GetColor() = 0;
    virtual RefPointer<SelectionMask> GetSelectionMask() = 0;
    virtual bool SetSelectionMask(SelectionMask* mask) = 0;
    virtual void GetBitmap(RefPointer<Bitmap>& bitmap, Rect& source) = 0;
    // A null source means the bitmap's full rect.
    virtual bool SetBitmap(Bitmap* bitmap, const Rect* source) = 0;
    virtual Rect GetSourceRect() = 0;
    virtual bool SetSourceRect(const Rect* source) = 0;
    virtual RefPointer<Font> GetFont() = 0;
    virtual bool SetFont(Font* font) = 0;
    virtual void GetAlignment(uint32_t& horizontal, uint32_t& vertical) = 0;
    virtual bool SetAlignment(uint32_t horizontal, uint32_t vertical) = 0;
    virtual uint32_t GetHorizontalAlignment() = 0;
    virtual bool SetHorizontalAlignment(uint32_t alignment) = 0;
    virtual uint32_t GetVerticalAlignment() = 0;
    virtual bool SetVerticalAlignment(uint32_t alignment) = 0;
    virtual void GetTextOffset(float& x, float& y) = 0;
    virtual void SetTextOffset(float x, float y) = 0;
    virtual float GetTextOffsetX() = 0;
    virtual void SetTextOffsetX(float x) = 0;
    virtual float GetTextOffsetY() = 0;
    virtual void SetTextOffsetY(float y) = 0;
    // The laid-out text box (lays the text out first when stale).
    virtual Size GetTextExtent() = 0;
    virtual bool SizeToText(float width) = 0;
    virtual bool SizeToTextAtWidth() = 0;
    virtual void MeasureText(Size& out, float width) = 0;
    virtual bool SetText(const String& text) = 0;
    virtual String GetText() = 0;
    // A rect in body coordinates, or null for the whole body.
    virtual void Invalidate(const Rect* rect) = 0;

    // The raw bit sets, for owners that re-apply their own bits.
    virtual uint8_t GetStateFlags() = 0;
    virtual uint8_t GetAppearanceFlags() = 0;
    virtual uint32_t GetCursorShapeArgument() = 0;
};

} // namespace KOLVO
