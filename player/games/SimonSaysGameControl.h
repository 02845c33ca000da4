#pragma once

#include "controls/ButtonControl.h"
#include "core/Containers.h"
#include "core/RefPointer.h"
#include "games/GameControl.h"
#include "render/ControlObserver.h"

#include <cstdint>

namespace KOLVO {

// The repeat-the-sequence game over existing buttons: the game lights the
// buttons of a random sequence one after another, the player repeats them by
// clicking, and each stage shows a longer part of the same sequence until
// the whole is repeated (won) or a wrong button is clicked (lost). The game
// holds its button observers by reference; each holds its button.
class SimonSaysGameControl : public GameControl {
public:
    static constexpr float kLitTime = 1500;
    static constexpr float kDarkTime = 500;

    // Watches one button of the game: lights it through a look of its own
    // shown in the Disabled state, and reports its left clicks. It borrows
    // the game.
    class ButtonObserver : public ControlObserver {
    public:
        // Adds the lit look to the button and disables it.
        ButtonObserver(SimonSaysGameControl* game, uint32_t index, ButtonControl* button);

        void Clicked(Point point, uint32_t button) override;
        void Light(bool lit);
        void SetEnabled(bool enabled);

        ButtonControl* GetButton() const { return m_button.Get(); }
        uint32_t GetLitLook() const { return m_litLook; }

    private:
        SimonSaysGameControl* m_game;
        uint32_t m_index;
        RefPointer<ButtonControl> m_button;
        uint32_t m_litLook { 0 };
    };

    // False when the button has no body to watch yet.
    bool AddButton(ButtonControl* button);
    // The stage ends i x length / steps for i below steps, then length;
    // false (nothing changed) when steps is 0 or above length.
    bool SetStages(uint32_t length, uint32_t steps);

    // A click on the button at that index.
    void ButtonClicked(uint32_t index);

    size_t ButtonCount() const { return m_buttons.size(); }
    ButtonObserver* GetButton(size_t index) const { return m_buttons[index].Get(); }
    const BasicArray<uint32_t>& GetSequence() const { return m_sequence; }
    const BasicArray<uint32_t>& GetStageEnds() const { return m_stageEnds; }
    uint32_t GetLength() const { return m_length; }
    uint32_t GetPosition() const { return m_position; }
    uint32_t GetStage() const { return m_stage; }
    bool IsShowing() const { return m_showing; }
    bool IsLit() const { return m_lit; }

    void OnReset() override;
    void OnPlay() override;
    void OnPause() override;
    void Tick(float elapsed) override;

private:
    void DrawSequence();
    void StartShow();
    void SetButtonsEnabled(bool enabled);
    void LightStep(bool lit);
    uint32_t StageEnd() const;

    BasicArray<RefPointer<ButtonObserver>> m_buttons;
    BasicArray<uint32_t> m_sequence;
    uint32_t m_length { 4 };
    BasicArray<uint32_t> m_stageEnds;
    uint32_t m_position { 0 };
    uint32_t m_stage { 0 };
    bool m_showing { false };
    bool m_lit { false };
    float m_phaseTime { 0 };
};

} // namespace KOLVO
