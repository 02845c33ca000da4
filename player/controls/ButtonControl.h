#pragma once

#include "core/Colour.h"
#include "core/Containers.h"
#include "core/RefPointer.h"
#include "core/String.h"
#include "render/Bitmap.h"
#include "render/Control.h"
#include "render/Font.h"

namespace KOLVO {

// Button states.
constexpr uint32_t kButtonUp = 0;
constexpr uint32_t kButtonRollover = 1;
constexpr uint32_t kButtonDown = 2;
constexpr uint32_t kButtonDisabled = 3;

// A control that shows one of its looks for its state (Up, Rollover, Down,
// Disabled), following the pointer. Owns its looks, which hold their
// bitmaps and fonts by reference.
class ButtonControl : public Control {
public:
    // One look.
    struct StateDescription {
        RefPointer<Bitmap> bitmap;
        Rect source;
        Colour colour { 0, 0, 0, 1 };
        bool transparent { true };
        RefPointer<Font> font;
        String text;
        uint32_t horizontalAlignment { 0 };
        uint32_t verticalAlignment { 0 };
        uint32_t cursor { 1 };
    };

    virtual StateDescription GetStateDescription(uint32_t look);
    // Stores a copy; the current state's look is applied at once.
    virtual void SetStateDescription(uint32_t look, const StateDescription& description);
    virtual uint32_t AddStateDescription(const StateDescription& description);
    virtual void SetStateMapping(uint32_t state, uint32_t look);
    virtual uint32_t GetStateMapping(uint32_t state);
    // Passes the current state's look to the body.
    virtual void ApplyCurrentState();

    bool CreateBody(ControlManager* manager) override;
    void ParentChanged() override;
    void Enabled() override;
    void Disabled() override;
    void MouseEntered(Point point) override;
    void MouseLeft(Point point) override;
    void ButtonDown(Point point, uint32_t button) override;
    void DoubleClicked(Point point, uint32_t button) override;
    void ButtonUp(Point point, uint32_t button) override;

    uint32_t GetState() const { return m_state; }
    uint32_t LookCount() const { return uint32_t(m_looks.size()); }

protected:
    void EnsureLooks(uint32_t count);
    void SetState(uint32_t state);

private:
    BasicArray<StateDescription> m_looks;
    uint32_t m_state { kButtonUp };
    uint32_t m_map[4] { 0, 1, 2, 3 };
};

} // namespace KOLVO
