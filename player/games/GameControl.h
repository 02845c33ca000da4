#pragma once

#include "app/Notifier.h"
#include "app/Updater.h"
#include "games/GameObserver.h"
#include "render/Control.h"

#include <cstdint>

namespace KOLVO {

// The state every game shares: playing, finished, won, points and the game
// time, which advances with the frame clock of the control's manager (scaled
// by the time rate) only while the game plays. Each game supplies its own
// reset, start, pause and per-frame step. The control owns its body like any
// control; it observes its manager's clock without a reference.
class GameControl : public Control, public UpdateObserver, public Notifier<GameObserver> {
public:
    virtual bool IsPlaying();
    virtual bool IsFinished();
    virtual bool HasWon();
    virtual int32_t GetPoints();
    virtual void OnReset() = 0;
    virtual void OnPlay() = 0;
    virtual void OnPause() = 0;
    // The game time that passed since the previous frame, in milliseconds.
    virtual void Tick(float elapsed) = 0;

    // Keeps time from the moment the control is placed.
    bool CreateBody(ControlManager* manager) override;

    // Zeroes the state (playing is kept), then the game's own reset.
    void Reset();
    void Play();
    void Pause();
    // Ends the game without the game's own pause.
    void EndGame(bool won, int32_t extraPoints);
    void AddPoints(int32_t points);

    float GetGameTime();
    float GetTimeRate();
    void SetTimeRate(float rate);

    void Attached(Updater* updater) override;
    void Update() override;

private:
    int32_t m_points { 0 };
    bool m_finished { false };
    bool m_playing { false };
    bool m_won { false };
    float m_gameTime { 0 };
    float m_timeRate { 1.0f };
    float m_lastClock { 0 };
};

} // namespace KOLVO
