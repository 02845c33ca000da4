#pragma once

#include "controls/MessengerControl.h"
#include "games/GameObserver.h"

#include <cstdint>

namespace KOLVO {

class GameControl;

// The script side of a game: "Reset", "Play" and "Pause" drive the game, and
// every game event goes out as a message ("Reset", "Play", "Pause", "Won",
// "Lost", "Points(n)") to the parent and the subscribers. It answers the
// queries "Playing", "Finished" and "Points". One object with its game
// control (see MessengerControlBridge), which it borrows and observes.
class MessengerGameControl : public MessengerControl, public GameObserver {
public:
    MessengerGameControl(const String& name, Messenger* parent, Script* script);

    // The control's own, then finds the game part of the object.
    bool Init() override;
    int Execute(const Fragment& action, Messenger* sender) override;
    bool ApplyScript(ControlManager* manager) override;
    bool ExpandAttributeReference(const Fragment& item, BasicArray<Fragment>& out) override;

    virtual void Reset();
    virtual void Play();
    virtual void Pause();
    virtual bool IsPlaying();
    virtual bool IsFinished();
    virtual int32_t GetPoints();

    void GameReset(GameControl* game) override;
    void GameStarted(GameControl* game) override;
    void GamePaused(GameControl* game) override;
    void GameOver(GameControl* game) override;
    void PointsChanged(GameControl* game) override;

    GameControl* GetGame() const { return m_game; }

private:
    void Announce(const String& text);

    GameControl* m_game { nullptr };
};

} // namespace KOLVO
