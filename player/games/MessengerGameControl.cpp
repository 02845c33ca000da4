/*
 * Translates between script messages and a game in both directions. Init finds the game part of
 * the object and ApplyScript starts observing it. After that, Execute turns action words into game
 * calls, and the game's events come back through the observer methods and go out as messages. The
 * announcement thus comes from the game's event, not from the action that caused it.
 */
#include "games/MessengerGameControl.h"

#include "games/GameControl.h"
#include "games/GameWords.h"
#include "messenger/ActionResult.h"

#include <string>

namespace KOLVO {

namespace {

Fragment Answer(const std::string& text)
{
    return Fragment::FromText(SubString(String(text.c_str())));
}

} // namespace

MessengerGameControl::MessengerGameControl(const String& name, Messenger* parent, Script* script)
    : MessengerControl(name, parent, script)
{
}

bool MessengerGameControl::Init()
{
    if (!MessengerControl::Init())
        return false;
    // A cast across to a sibling base: it succeeds only when the complete object also derives from
    // GameControl, and Init fails otherwise.
    m_game = dynamic_cast<GameControl*>(this);
    return m_game != nullptr;
}

bool MessengerGameControl::ApplyScript(ControlManager* manager)
{
    if (!MessengerControl::ApplyScript(manager))
        return false;
    GameObserver::Observe(m_game);
    return true;
}

int MessengerGameControl::Execute(const Fragment& action, Messenger* sender)
{
    // The base sees every action first; its failure is final, and its result stands for words not
    // matched below.
    int result = MessengerControl::Execute(action, sender);
    if (result == kActionFailed || !m_game)
        return result;
    if (IsGameWord(action, u"Reset")) {
        Reset();
        return kActionDone;
    }
    if (IsGameWord(action, u"Play")) {
        // Counts as done even when the game already plays; the game then ignores the call and no
        // message goes out.
        Play();
        return kActionDone;
    }
    if (IsGameWord(action, u"Pause")) {
        Pause();
        return kActionDone;
    }
    return result;
}

bool MessengerGameControl::ExpandAttributeReference(const Fragment& item, BasicArray<Fragment>& out)
{
    if (!m_game)
        return true;
    if (IsGameWord(item, u"Playing"))
        out.push_back(Answer(IsPlaying() ? "1" : "0"));
    else if (IsGameWord(item, u"Finished"))
        out.push_back(Answer(IsFinished() ? "1" : "0"));
    else if (IsGameWord(item, u"Points"))
        out.push_back(Answer(std::to_string(GetPoints())));
    // An unknown name, or a missing game, adds nothing to the output but is not an error.
    return true;
}

void MessengerGameControl::Reset()
{
    if (m_game)
        m_game->Reset();
}

void MessengerGameControl::Play()
{
    if (m_game)
        m_game->Play();
}

void MessengerGameControl::Pause()
{
    if (m_game)
        m_game->Pause();
}

bool MessengerGameControl::IsPlaying()
{
    return m_game && m_game->IsPlaying();
}

bool MessengerGameControl::IsFinished()
{
    return m_game && m_game->IsFinished();
}

int32_t MessengerGameControl::GetPoints()
{
    return m_game ? m_game->GetPoints() : 0;
}

void MessengerGameControl::Announce(const String& text)
{
    // Like a button's "Clicked": the parent and the subscribers hear it.
    SendText(text, String());
}

void MessengerGameControl::GameReset(GameControl*)
{
    Announce(String(u"Reset"));
}

void MessengerGameControl::GameStarted(GameControl*)
{
    Announce(String(u"Play"));
}

void MessengerGameControl::GamePaused(GameControl*)
{
    Announce(String(u"Pause"));
}

void MessengerGameControl::GameOver(GameControl* game)
{
    // EndGame stores the result before it notifies, so HasWon is already settled here.
    Announce(String(game && game->HasWon() ? u"Won" : u"Lost"));
}

void MessengerGameControl::PointsChanged(GameControl* game)
{
    // A game with 30 points sends "Points(30)".
    Announce(String(("Points(" + std::to_string(game ? game->GetPoints() : 0) + ")").c_str()));
}

} // namespace KOLVO
