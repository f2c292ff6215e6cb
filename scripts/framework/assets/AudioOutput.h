#pragma once
// What the framework needs of the sound device: one music channel and overlapping one-shot
// effects, fed with clips as they are packed (encoded bytes). The composition root hands one to
// UniAudioState; without one the game is silent. Main thread only.
#include <memory>

#include "framework/assets/AssetKinds.h"

namespace scripts {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Plays the clip from its start on the music channel, looped or once, replacing what played.
    virtual void PlayMusic(const std::shared_ptr<const SoundClip>& clip, bool loop, float volume) = 0;
    virtual void StopMusic() = 0;
    // Changes the volume of the music now playing, at once.
    virtual void SetMusicVolume(float volume) = 0;
    // Plays the clip once beside the music and any other effects.
    virtual void PlayEffect(const std::shared_ptr<const SoundClip>& clip, float volume) = 0;
};

}  // namespace scripts
