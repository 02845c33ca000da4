/*
 * Plays the one sound file a script names. The name is kept apart from the open player, so it can
 * be set before the control is live and opened by LoadResources later. OpenSound makes the player
 * and hands it to the base class too, whose transport messages then drive it.
 */
#include "media/MessengerSoundControl.h"

#include "media/SoundPlayer.h"
#include "messenger/ActionResult.h"
#include "script/FragmentStream.h"
#include "script/ScriptContext.h"

namespace KOLVO {

MessengerSoundControl::MessengerSoundControl(const String& name, Messenger* parent, Script* script)
    : MessengerMediaControl(name, parent, script)
{
}

bool MessengerSoundControl::ApplyScript(ControlManager* manager)
{
    if (!MessengerMediaControl::ApplyScript(manager))
        return false;
    FragmentStream stream;
    if (ReadKey(u"Sound", stream))
        stream.ReadFragment(m_soundName);
    return true;
}

bool MessengerSoundControl::OpenSound()
{
    // The old player goes before the new file is looked up, so a failure leaves no player instead
    // of the previous sound.
    SetPlayer(nullptr);
    m_soundPlayer = nullptr;
    if (m_soundName.IsEmpty())
        return true;
    SoundPlayer::LoadArgs args;
    if (!ResolveFile(m_soundName, args.path))
        return FileFailed(m_soundName, u" is not found");
    // Sounds come from the root factory, not the control manager's, so opening one needs no
    // control body.
    RefPointer<ObjectFactory> root = GetObjectFactory();
    RefPointer<SoundPlayer> sound = root ? root->CreateAs<SoundPlayer>(&args) : nullptr;
    if (!sound)
        return FileFailed(m_soundName, u" cannot be opened");
    ApplySettings(*sound);
    m_soundPlayer = sound;
    SetPlayer(sound.Get());
    return true;
}

bool MessengerSoundControl::LoadResources()
{
    if (!MessengerMediaControl::LoadResources())
        return false;
    if (OpenSound())
        return true;
    // This forgets the name as well, so the next load does not try the same file again.
    ClearControl();
    return false;
}

void MessengerSoundControl::ReleaseResources()
{
    m_soundPlayer = nullptr;
    MessengerMediaControl::ReleaseResources();
}

void MessengerSoundControl::ClearResources()
{
    m_soundName = Fragment();
    MessengerMediaControl::ClearResources();
}

bool MessengerSoundControl::SetSound(const Fragment& name)
{
    m_soundName = name;
    // Before the control is live the name is only recorded, and a missing file shows up at
    // loading.
    if (!IsLive())
        return true;
    if (OpenSound())
        return true;
    // Dropped so that a later load does not fail on it.
    m_soundName = Fragment();
    return false;
}

int MessengerSoundControl::ExecuteMediaMessage(const Fragment& action)
{
    if (action.IsQuoted() || action.Hash() != KeywordHash(u"Sound") || action.View() != u"Sound")
        return kActionNotHandled;
    if (!action.HasChildren()) {
        ClearControl();
        return kActionDone;
    }
    return SetSound(action.Children()[0]) ? kActionDone : kActionFailed;
}

} // namespace KOLVO
