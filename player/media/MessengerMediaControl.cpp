/*
 * Carries out the script messages that sound and movie controls share, working through the
 * MediaPlayer a derived control hands to SetPlayer. Execute tries the transport messages, then the
 * derived control's ExecuteMediaMessage, then the base control. Loop and volume are kept here as
 * well as in the player, so a value set while there is no player waits for the next one. A
 * successful "Play" starts the watch; the first Update that finds the player stopped ends it and
 * sends at most one report.
 */
#include "media/MessengerMediaControl.h"

#include "media/MediaErrors.h"
#include "media/MediaPlayer.h"
#include "media/Movie.h"
#include "messenger/ActionResult.h"
#include "render/BaseControlManagerUpdater.h"
#include "render/ControlBody.h"
#include "render/ControlManager.h"
#include "script/FragmentStream.h"
#include "script/Script.h"
#include "script/ScriptContext.h"

namespace KOLVO {

namespace {

// An action word must be unquoted; equal hashes alone do not prove a match, so the text is
// compared as well.
bool Is(const Fragment& fragment, std::u16string_view word)
{
    return !fragment.IsQuoted() && fragment.Hash() == KeywordHash(word) && fragment.View() == word;
}

int Answer(bool ok)
{
    return ok ? kActionDone : kActionFailed;
}

} // namespace

String ReferenceText(const Fragment& reference)
{
    return reference.TextString();
}

MessengerMediaControl::MessengerMediaControl(const String& name, Messenger* parent, Script* script)
    : MessengerControl(name, parent, script)
{
}

MessengerMediaControl::~MessengerMediaControl()
{
    UpdateObserver::Detach();
}

bool MessengerMediaControl::ApplyScript(ControlManager* manager)
{
    if (!MessengerControl::ApplyScript(manager))
        return false;
    Script* script = GetScript();
    if (!script || !script->FindSection(GetSectionName()))
        return true;
    FragmentStream stream;
    if (ReadKey(u"Loop", stream))
        stream.ReadBool(m_loop);
    if (ReadKey(u"Volume", stream))
        stream.ReadUnsigned(m_volume);
    return true;
}

void MessengerMediaControl::SetPlayer(MediaPlayer* player)
{
    // The watch belongs to the old player's playback, so a different player ends it; setting the
    // same one again leaves it running.
    if (player != m_player.Get())
        UpdateObserver::Detach();
    m_player = player;
}

void MessengerMediaControl::ApplySettings(MediaPlayer& player)
{
    player.SetLooping(m_loop);
    player.SetVolume(m_volume);
}

RecursiveObjectFactory* MessengerMediaControl::ManagerFactory() const
{
    ControlBody* body = GetControlBody();
    ControlManager* manager = body ? body->GetManager() : nullptr;
    return manager ? manager->GetFactory() : nullptr;
}

// The answer is always false, so a caller can report and fail in one return statement.
bool MessengerMediaControl::FileFailed(const Fragment& reference, const char16_t* why)
{
    ReportError(kErrorMediaLoad, String(u"The media file ") + ReferenceText(reference) + u" of " + Describe() + why);
    return false;
}

bool MessengerMediaControl::LoadMovie(const Fragment& reference, RefPointer<Movie>& movie)
{
    // Cleared first, so that neither a failure nor an empty reference leaves the caller with an
    // earlier movie.
    movie = nullptr;
    if (reference.IsEmpty())
        return true;
    RecursiveObjectFactory* factory = ManagerFactory();
    if (!factory)
        return false;
    Movie::LoadArgs args;
    if (!ResolveFile(reference, args.path))
        return FileFailed(reference, u" is not found");
    movie = factory->CreateAs<Movie>(&args);
    if (!movie)
        return FileFailed(reference, u" cannot be opened");
    return true;
}

void MessengerMediaControl::ReleaseResources()
{
    SetPlayer(nullptr);
    MessengerControl::ReleaseResources();
}

void MessengerMediaControl::ClearControl()
{
    // Both calls are virtual: the derived control first forgets the names it holds, then lets go
    // of its own reference to the player along with this one.
    ClearResources();
    ReleaseResources();
}

void MessengerMediaControl::StartWatch()
{
    ControlBody* body = GetControlBody();
    ControlManager* manager = body ? body->GetManager() : nullptr;
    // Without a manager the player still plays, but no end is reported.
    if (manager)
        Observe(manager->GetUpdater());
}

void MessengerMediaControl::Update()
{
    // Holds the player through the whole call, whatever a receiver of the message does to
    // m_player.
    RefPointer<MediaPlayer> player = m_player;
    if (!player) {
        UpdateObserver::Detach();
        return;
    }
    if (player->IsPlaying())
        return;
    // Must come before the message: a receiver may answer with "Play", and a Detach after that
    // would end the new watch. A player stopped between its two ends sends nothing.
    UpdateObserver::Detach();
    // A looping player never stops, so it never gets here.
    if (player->IsAtBeginning())
        SendText(String(u"AtBeginning"), String());
    else if (player->IsAtEnd())
        SendText(String(u"AtEnd"), String());
}

int MessengerMediaControl::Execute(const Fragment& action, Messenger* sender)
{
    // Ahead of the control messages: "Position" here is a time.
    int result = ExecuteTransport(action);
    if (result == kActionNotHandled)
        result = ExecuteMediaMessage(action);
    if (result != kActionNotHandled)
        return result;
    return MessengerControl::Execute(action, sender);
}

int MessengerMediaControl::ExecuteMediaMessage(const Fragment&)
{
    return kActionNotHandled;
}

int MessengerMediaControl::ExecuteTransport(const Fragment& action)
{
    if (action.Hash() == 0)
        return kActionNotHandled;
    FragmentStream args(action);
    RefPointer<MediaPlayer> player = m_player;
    if (Is(action, u"Play")) {
        if (!player)
            return kActionDone;
        if (!player->Play())
            return kActionFailed;
        // Only after Play succeeds: a player that never started looks stopped, and Update would
        // report it as having reached an end.
        StartWatch();
        return kActionDone;
    }
    if (Is(action, u"Pause")) {
        // Ends the watch first, so a pause the script asked for is not reported as playback
        // stopping by itself.
        UpdateObserver::Detach();
        return !player ? kActionDone : Answer(player->Pause());
    }
    if (Is(action, u"Stop")) {
        UpdateObserver::Detach();
        return !player ? kActionDone : Answer(player->Stop());
    }
    if (Is(action, u"ToBeginning"))
        return !player ? kActionDone : Answer(player->Rewind());
    if (Is(action, u"ToEnd"))
        return !player ? kActionDone : Answer(player->GoToEnd());
    if (Is(action, u"Loop")) {
        // The value in force is the starting point and stands unless ReadBool writes another.
        bool loop = player ? player->IsLooping() : m_loop;
        args.ReadBool(loop);
        if (!player) {
            m_loop = loop;
            return kActionDone;
        }
        if (!player->SetLooping(loop))
            return kActionFailed;
        // Stored only once the player has accepted it, so the next player is given the setting
        // that really applied.
        m_loop = loop;
        return kActionDone;
    }
    if (Is(action, u"Volume")) {
        uint32_t volume = player ? player->GetVolume() : m_volume;
        args.ReadUnsigned(volume);
        if (!player) {
            m_volume = volume;
            return kActionDone;
        }
        // If 100 is in force and the player refuses a new value, m_volume stays 100 and the
        // message fails.
        if (!player->SetVolume(volume))
            return kActionFailed;
        m_volume = volume;
        return kActionDone;
    }
    if (Is(action, u"Position")) {
        // Unlike loop and volume, a position is not kept for a later player; without one the
        // message succeeds and changes nothing.
        if (!player)
            return kActionDone;
        uint32_t position = player->GetPosition();
        args.ReadUnsigned(position);
        return Answer(player->SetPosition(position));
    }
    return kActionNotHandled;
}

} // namespace KOLVO
