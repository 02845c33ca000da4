#pragma once

#include "core/Containers.h"
#include "core/Geometry.h"
#include "core/RefPointer.h"
#include "games/GameControl.h"

#include <cstdint>

namespace KOLVO {

// The combination lock: a row of pads, each an existing control whose
// bitmap holds one image per position stacked top to bottom. The script
// turns a pad with "PadChange"; the lock opens (won) when every pad shows
// its code. The game holds each pad's control by reference.
class PadlockGameControl : public GameControl {
public:
    // A value: copies share the control.
    struct Pad {
        RefPointer<Control> control;
        uint32_t value { 0 };
        uint32_t code { 0 };
        uint32_t positions { 1 };
        Point origin;
        float width { 0 };
        float stripHeight { 0 };

        // Shows the strip of the present position.
        void Show();
        void Step(bool forward);
    };

    // The pad's strips are cut from the control's present source rect.
    // False (no pad) without a control or with no position.
    bool AddPad(Control* control, uint32_t positions);
    void ClearPads();
    // Applied only when there is one code per pad.
    void SetCode(const BasicArray<uint32_t>& code);
    // Turns a pad one position while the game plays; opening the lock wins.
    void ChangePad(uint32_t index, bool forward);
    bool IsOpen() const;

    const BasicArray<Pad>& GetPads() const { return m_pads; }

    void OnReset() override;
    void OnPlay() override { }
    void OnPause() override { }
    void Tick(float elapsed) override { }

private:
    BasicArray<Pad> m_pads;
};

} // namespace KOLVO
