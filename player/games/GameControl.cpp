/*
 * Keeps the state shared by games and turns the manager's frame clock into game time. Reset, Play
 * and Pause change the state first, then run the game's own hook, then tell the observers, all
 * under the object's lock. Games call these methods again from inside that lock, so it has to be
 * re-entrant.
 */
#include "games/GameControl.h"

#include "render/BaseControlManagerUpdater.h"
#include "render/ControlBody.h"
#include "render/ControlManager.h"

namespace KOLVO {

bool GameControl::IsPlaying()
{
    return m_playing;
}

bool GameControl::IsFinished()
{
    return m_finished;
}

bool GameControl::HasWon()
{
    return m_won;
}

int32_t GameControl::GetPoints()
{
    return m_points;
}

bool GameControl::CreateBody(ControlManager* manager)
{
    if (!Control::CreateBody(manager))
        return false;
    UpdateObserver::Observe(manager->GetUpdater());
    return true;
}

void GameControl::Reset()
{
    ObjectLock guard(*this);
    m_points = 0;
    m_gameTime = 0;
    m_finished = false;
    m_won = false;
    m_timeRate = 1.0f;
    OnReset();
    NotifyAll([this](GameObserver* observer) { observer->GameReset(this); });
}

void GameControl::Play()
{
    ObjectLock guard(*this);
    // A repeated Play stops here, so neither the hook nor the observers run twice for one start.
    if (m_playing)
        return;
    m_playing = true;
    OnPlay();
    NotifyAll([this](GameObserver* observer) { observer->GameStarted(this); });
}

void GameControl::Pause()
{
    ObjectLock guard(*this);
    if (!m_playing)
        return;
    m_playing = false;
    OnPause();
    NotifyAll([this](GameObserver* observer) { observer->GamePaused(this); });
}

// The result and the final points are stored before the observers run, so they can read both from
// the game. The extra points raise no PointsChanged.
void GameControl::EndGame(bool won, int32_t extraPoints)
{
    ObjectLock guard(*this);
    m_playing = false;
    m_won = won;
    m_points += extraPoints;
    m_finished = true;
    NotifyAll([this](GameObserver* observer) { observer->GameOver(this); });
}

void GameControl::AddPoints(int32_t points)
{
    ObjectLock guard(*this);
    m_points += points;
    NotifyAll([this](GameObserver* observer) { observer->PointsChanged(this); });
}

float GameControl::GetGameTime()
{
    return m_gameTime;
}

float GameControl::GetTimeRate()
{
    return m_timeRate;
}

void GameControl::SetTimeRate(float rate)
{
    m_timeRate = rate;
}

void GameControl::Attached(Updater* updater)
{
    // Starts measuring from the present clock; otherwise the first frame would count all the time
    // since 0.
    if (updater)
        m_lastClock = updater->GetTime();
}

void GameControl::Update()
{
    Updater* updater = UpdateObserver::Subject();
    if (!updater)
        return;
    float now = updater->GetTime();
    float delta = now - m_lastClock;
    // Moved on even while paused, so paused time is never counted. With frames at 1000 and 1016
    // and a rate of 0.5, a playing game gets a Tick of 8.
    m_lastClock = now;
    if (!m_playing)
        return;
    float scaled = delta * m_timeRate;
    m_gameTime += scaled;
    Tick(scaled);
}

} // namespace KOLVO
