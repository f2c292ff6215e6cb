#pragma once
// What the framework needs of the sound device: one music channel and overlapping one-shot
// effects, fed with clips as they are packed (encoded bytes). The composition root hands one to
// UniAudioState; without one the game is silent. Main thread only.
#include <memory>

#include "engine/audio/Audio.h"

namespace scripts {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Plays the clip from its start on the music channel, looped or once, replacing what played.
    virtual void PlayMusic(const std::shared_ptr<engine::Sound>& clip, bool loop, float volume) = 0;
    virtual void StopMusic() = 0;
    // Changes the volume of the music now playing, at once.
    virtual void SetMusicVolume(float volume) = 0;
    // Plays the clip once beside the music and any other effects.
    virtual void PlayEffect(const std::shared_ptr<engine::Sound>& clip, float volume) = 0;
};

// The sound device of the current engine (its engine::Audio service). Opening the device is the
// composition root's business (engine::Audio::Open); until it is open, or when there is no
// device, everything runs silent while the device keeps what it would play. With no engine
// running, the calls do nothing.
class EngineAudioOutput : public AudioOutput {
public:
    void PlayMusic(const std::shared_ptr<engine::Sound>& clip, bool loop, float volume) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void PlayEffect(const std::shared_ptr<engine::Sound>& clip, float volume) override;
};

}  // namespace scripts
