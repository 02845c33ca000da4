#pragma once

#include "app/Notifier.h"

namespace KOLVO {

class GameControl;

// Hears what happens to one game. Every event does nothing by default; the
// game holds its observers without references, and an observer may detach
// itself from inside an event.
class GameObserver : public Observer<GameControl, GameObserver> {
public:
    virtual void GameReset(GameControl* game) { }
    virtual void GameStarted(GameControl* game) { }
    virtual void GamePaused(GameControl* game) { }
    virtual void GameOver(GameControl* game) { }
    virtual void PointsChanged(GameControl* game) { }
};

} // namespace KOLVO
