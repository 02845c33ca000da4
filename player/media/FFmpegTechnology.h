#pragma once

#include "app/Application.h"
#include "app/Updater.h"
#include "core/ObjectRegistry.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace KOLVO {

class AudioMixer;
class FFmpegPlayback;
class WaveFileCapture;

// The media service 'QTML': starts the media libraries and the sound mixer,
// once per frame moves every playback's clock, and as every frame starts has
// the mixer mix the sound since the frame before when no device plays it.
// Owned by the object registry; observes the application's updater and its
// frame clock, holds the mixer and the sound capture of --audio-out, and no
// references to the playbacks, which add and remove themselves.
class FFmpegTechnology : public ObjectRegistryObserver, public UpdateObserver, public FrameClockObserver {
public:
    FFmpegTechnology();
    ~FFmpegTechnology() override;

    bool WillRegister(ObjectRegistry& registry, uint32_t identifier) override;
    void Removed(ObjectRegistry& registry, uint32_t identifier) override;
    void Update() override;
    // Quiet while every playback is.
    uint32_t QuietFor() override;
    void FrameStarting() override;
    void FramesEnded() override;

    bool IsStarted() const { return m_started; }
    // Null before the service starts.
    const std::shared_ptr<AudioMixer>& Mixer() const { return m_mixer; }
    void AddPlayback(FFmpegPlayback* playback);
    void RemovePlayback(FFmpegPlayback* playback);

    // The registered service, or null before registration and after removal.
    static FFmpegTechnology* Current();

private:
    bool Start();
    void Stop();
    // Follows the player's mute and pause switches.
    void SwitchesChanged();

    bool m_started { false };
    bool m_watchesFrames { false };
    // Shared with the playbacks, which may outlive the service's removal.
    std::shared_ptr<AudioMixer> m_mixer;
    std::shared_ptr<WaveFileCapture> m_capture;
    std::string m_captureFile;
    std::set<FFmpegPlayback*> m_playbacks;
    uint32_t m_switchesListener { 0 };
    bool m_held { false };
};

class FFmpegTechnologyInstantiator : public ObjectRegistryInstantiator {
public:
    RefPointer<Object> Create() override;
};

} // namespace KOLVO
