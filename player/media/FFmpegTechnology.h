#pragma once

#include "app/Updater.h"
#include "core/ObjectRegistry.h"

#include <cstdint>
#include <memory>
#include <set>

namespace KOLVO {

class AudioMixer;
class FFmpegPlayback;

// The media service 'QTML': starts the media libraries and the sound mixer,
// and once per frame moves every playback's clock. Owned by the object
// registry; observes the application's updater and holds no references to
// the playbacks, which add and remove themselves.
class FFmpegTechnology : public ObjectRegistryObserver, public UpdateObserver {
public:
    FFmpegTechnology();
    ~FFmpegTechnology() override;

    bool WillRegister(ObjectRegistry& registry, uint32_t identifier) override;
    void Removed(ObjectRegistry& registry, uint32_t identifier) override;
    void Update() override;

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

    bool m_started { false };
    // Shared with the playbacks, which may outlive the service's removal.
    std::shared_ptr<AudioMixer> m_mixer;
    std::set<FFmpegPlayback*> m_playbacks;
    uint32_t m_last { 0 };
};

class FFmpegTechnologyInstantiator : public ObjectRegistryInstantiator {
public:
    RefPointer<Object> Create() override;
};

} // namespace KOLVO
