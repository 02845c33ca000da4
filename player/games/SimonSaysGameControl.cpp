/*
 * Runs a game of repeating a random sequence of buttons, as a small state machine driven by Tick
 * and by clicks. StartShow begins a show, Tick alternates lit and dark phases up to the current
 * stage's end, then enables the buttons, and ButtonClicked checks each click against the sequence.
 * One position counter serves both halves: it is the step being shown during a show and the step
 * awaited from the player afterwards. Buttons have to be added before a sequence can be drawn.
 */
#include "games/SimonSaysGameControl.h"

#include "core/Clock.h"
#include "core/Random.h"
#include "render/ControlBody.h"

namespace KOLVO {

SimonSaysGameControl::ButtonObserver::ButtonObserver(SimonSaysGameControl* game, uint32_t index, ButtonControl* button)
    : m_game(game)
    , m_index(index)
    , m_button(button)
{
    ObserveControl(button);
    // The lit look starts as a copy of the one mapped to the pressed state.
    ButtonControl::StateDescription lit = button->GetStateDescription(button->GetStateMapping(kButtonDown));
    lit.cursor = 1;
    m_litLook = button->AddStateDescription(lit);
    SetEnabled(false);
}

void SimonSaysGameControl::ButtonObserver::Clicked(Point, uint32_t button)
{
    if (button == 0 && m_game)
        m_game->ButtonClicked(m_index);
}

void SimonSaysGameControl::ButtonObserver::Light(bool lit)
{
    // The buttons are disabled while the sequence shows, so the lit look
    // goes to the Disabled state.
    m_button->SetStateMapping(kButtonDisabled, lit ? m_litLook : 0);
}

void SimonSaysGameControl::ButtonObserver::SetEnabled(bool enabled)
{
    if (ControlBody* body = m_button->GetBody())
        body->SetEnabled(enabled);
}

bool SimonSaysGameControl::AddButton(ButtonControl* button)
{
    ObjectLock guard(*this);
    if (!button || !button->GetBody())
        return false;
    // The size before the push is the new button's slot, the same number the sequence stores and a
    // click reports.
    m_buttons.push_back(RefPointer<ButtonObserver>(new ButtonObserver(this, uint32_t(m_buttons.size()), button)));
    return true;
}

bool SimonSaysGameControl::SetStages(uint32_t length, uint32_t steps)
{
    ObjectLock guard(*this);
    if (steps == 0 || length < steps)
        return false;
    m_length = length;
    // With length 10 and 3 steps the ends are 3, 6 and 10; the product is taken in 64 bits so that
    // it cannot overflow.
    for (uint32_t i = 1; i < steps; ++i)
        m_stageEnds.push_back(uint32_t(uint64_t(i) * length / steps));
    m_stageEnds.push_back(length);
    return true;
}

uint32_t SimonSaysGameControl::StageEnd() const
{
    // Without stages the whole sequence is shown at once.
    if (m_stageEnds.empty())
        return m_length;
    return m_stage < m_stageEnds.size() ? m_stageEnds[m_stage] : m_stageEnds.back();
}

void SimonSaysGameControl::DrawSequence()
{
    m_sequence.clear();
    if (m_buttons.empty())
        return;
    uint32_t drawn = DrawRandom();
    SeedRandom(TimeGetTime() + drawn);
    m_position = 0;
    m_stage = 0;
    for (uint32_t i = 0; i < m_length; ++i)
        m_sequence.push_back(DrawRandom() % uint32_t(m_buttons.size()));
}

void SimonSaysGameControl::OnReset()
{
    ObjectLock guard(*this);
    DrawSequence();
    if (m_buttons.empty())
        return;
    // A show cut short may have left a button lit that the new sequence does not start with, so
    // all go dark first.
    if (m_showing) {
        for (auto& button : m_buttons)
            button->Light(false);
        StartShow();
    }
}

void SimonSaysGameControl::OnPlay()
{
    ObjectLock guard(*this);
    // A won or lost game shows its current stage again, so a "try again"
    // that only sends "Play" goes on from there.
    if (m_buttons.empty() || m_showing)
        return;
    StartShow();
}

void SimonSaysGameControl::OnPause()
{
    ObjectLock guard(*this);
    if (!m_showing)
        SetButtonsEnabled(false);
}

void SimonSaysGameControl::StartShow()
{
    // "Play" before any "Reset" has no sequence yet.
    if (m_sequence.empty())
        DrawSequence();
    if (m_sequence.empty())
        return;
    m_position = 0;
    m_lit = true;
    m_showing = true;
    SetButtonsEnabled(false);
    m_phaseTime = 0;
    LightStep(true);
}

void SimonSaysGameControl::LightStep(bool lit)
{
    if (m_position >= m_sequence.size())
        return;
    uint32_t index = m_sequence[m_position];
    if (index < m_buttons.size())
        m_buttons[index]->Light(lit);
}

void SimonSaysGameControl::SetButtonsEnabled(bool enabled)
{
    for (auto& button : m_buttons)
        button->SetEnabled(enabled);
}

void SimonSaysGameControl::Tick(float elapsed)
{
    ObjectLock guard(*this);
    if (!m_showing)
        return;
    m_phaseTime += elapsed;
    // At most one change of phase per frame.
    if (m_lit) {
        if (m_phaseTime > kLitTime) {
            m_lit = false;
            // The excess carries into the next phase: at 1510 the dark phase starts with 10
            // already spent, so long frames do not stretch the rhythm.
            m_phaseTime -= kLitTime;
            // Has to precede the increment, since LightStep finds its button through the position.
            LightStep(false);
            ++m_position;
            if (m_position >= StageEnd()) {
                m_position = 0;
                m_showing = false;
                SetButtonsEnabled(true);
            }
        }
    } else if (m_phaseTime > kDarkTime) {
        m_lit = true;
        m_phaseTime -= kDarkTime;
        LightStep(true);
    }
}

void SimonSaysGameControl::ButtonClicked(uint32_t index)
{
    ObjectLock guard(*this);
    if (m_showing || m_position >= m_sequence.size())
        return;
    if (m_sequence[m_position] != index) {
        SetButtonsEnabled(false);
        EndGame(false, 0);
        return;
    }
    ++m_position;
    if (m_position >= m_length) {
        SetButtonsEnabled(false);
        EndGame(true, int32_t(m_length) - GetPoints());
        return;
    }
    uint32_t end = StageEnd();
    if (m_position != end)
        return;
    // Tops the points up to the steps repeated so far: at end 6 with 3 points held, 3 are added.
    AddPoints(int32_t(end) - GetPoints());
    // Advanced before the show starts, so that StageEnd already gives the longer part.
    ++m_stage;
    if (IsPlaying())
        StartShow();
}

} // namespace KOLVO
