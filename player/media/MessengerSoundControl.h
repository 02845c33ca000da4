#pragma once

#include "media/MessengerMediaControl.h"
#include "media/SoundPlayer.h"

namespace KOLVO {

// A control that plays one sound file (script class "SoundControl"). It
// keeps the sound's file reference from the script or the "Sound" message
// and opens it when the control becomes live; it holds the sound player
// while live.
class MessengerSoundControl : public MessengerMediaControl {
public:
    MessengerSoundControl(const String& name, Messenger* parent, Script* script);

    bool ApplyScript(ControlManager* manager) override;
    bool LoadResources() override;
    void ReleaseResources() override;
    void ClearResources() override;

    // Live: opens the sound at once (a failure forgets it); otherwise only
    // stores it for the next load.
    virtual bool SetSound(const Fragment& name);

    const Fragment& GetSoundName() const { return m_soundName; }
    SoundPlayer* GetSoundPlayer() const { return m_soundPlayer.Get(); }

protected:
    int ExecuteMediaMessage(const Fragment& action) override;

private:
    bool OpenSound();

    Fragment m_soundName;
    RefPointer<SoundPlayer> m_soundPlayer;
};

} // namespace KOLVO
