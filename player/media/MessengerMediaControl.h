#pragma once

#include "app/Updater.h"
#include "controls/MessengerControl.h"
#include "core/RefPointer.h"
#include "media/MediaPlayer.h"
#include "media/Movie.h"

#include <cstdint>

namespace KOLVO {

class RecursiveObjectFactory;

// The script side shared by sound and movie controls: the player, the
// "Loop" and "Volume" settings it is given when it is made, the transport
// messages, and the watch that reports "AtEnd" or "AtBeginning" when
// playback stops by itself. One object with its control; it holds its
// player, and watches the control manager's updater only between a
// successful "Play" and the next "Pause", "Stop" or "Clear".
class MessengerMediaControl : public MessengerControl, public UpdateObserver {
public:
    MessengerMediaControl(const String& name, Messenger* parent, Script* script);
    ~MessengerMediaControl() override;

    int Execute(const Fragment& action, Messenger* sender) override;
    bool ApplyScript(ControlManager* manager) override;
    // Drops the player, then the control's own resources.
    void ReleaseResources() override;
    void Update() override;

    MediaPlayer* GetPlayer() const { return m_player.Get(); }
    bool GetLoop() const { return m_loop; }
    uint32_t GetVolume() const { return m_volume; }

protected:
    // The messages of one kind of media control; kActionNotHandled for others.
    virtual int ExecuteMediaMessage(const Fragment& action);
    void SetPlayer(MediaPlayer* player);
    // Gives a new player the stored loop and volume.
    void ApplySettings(MediaPlayer& player);
    // Opens a file reference as a movie through the control manager's
    // factory; an empty reference gives none and succeeds.
    bool LoadMovie(const Fragment& reference, RefPointer<Movie>& movie);
    RecursiveObjectFactory* ManagerFactory() const;
    // "Clear": forgets what the script named and drops the player.
    void ClearControl();
    // Reports a file that is not found or does not open.
    bool FileFailed(const Fragment& reference, const char16_t* why);

private:
    int ExecuteTransport(const Fragment& action);
    void StartWatch();

    RefPointer<MediaPlayer> m_player;
    bool m_loop { false };
    uint32_t m_volume { 255 };
};

// The text of a file reference, for error texts.
String ReferenceText(const Fragment& reference);

} // namespace KOLVO
