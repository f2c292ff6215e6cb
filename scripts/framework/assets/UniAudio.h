#pragma once
// UniAudio: background music on one source that outlives scene changes, one-shot sound effects,
// and the player's two volumes. Clips are loaded through UniAsset: every path begins "sounds/",
// so effects lie in sounds.ab (and sounds.fight.ab) and music in sounds.music.ab.
//
// The volumes come from the preferences at Init: "music_volume" and "sound_volume" (floats)
// count once "volume_seted" is 1, and a volume without its key reads as 1. The settings panel
// writes music_volume() and sound_volume() and the keys itself, and calls SetMusicVolume so that
// the music changes at once. An effect takes sound_volume() when it starts.
//
// A missing clip never stops the caller: an effect logs a warning, music logs an error and the
// music that was playing goes on. Music clips are kept until UniAsset::Forget, after which they
// are loaded anew from the updated files.
//
// The state lives in a UniAudioState that the composition root makes for the run; each test
// makes its own. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "framework/assets/AudioOutput.h"

namespace engine {
class Preferences;
}

namespace scripts {

// The music source: the clip, its loop flag and volume, and whether it plays. It sits on the node
// "audioSource", which survives scene loads; when that node goes, the music stops.
class MusicSource : public engine::Component {
public:
    explicit MusicSource(std::weak_ptr<AudioOutput> output) : output_(std::move(output)) {}

    std::shared_ptr<engine::Sound> clip;
    bool loop = false;
    float volume = 1;

    // Plays `clip` from its start with `loop` and `volume`.
    void Play();
    void Stop();
    // Changes the volume of what plays now.
    void SetVolume(float value);
    bool Playing() const { return playing_; }
    const char* TypeName() const override { return "AudioSource"; }

protected:
    void OnDestroy() override;

private:
    std::weak_ptr<AudioOutput> output_;
    bool playing_ = false;
};

class UniAudioState {
public:
    // Becomes the current state until it is destroyed. `preferences` must outlive it; null reads
    // no stored volumes. `output` is the sound device (EngineAudioOutput for the engine's);
    // null is silent.
    explicit UniAudioState(engine::Preferences* preferences, std::shared_ptr<AudioOutput> output = nullptr);
    ~UniAudioState();
    UniAudioState(const UniAudioState&) = delete;
    UniAudioState& operator=(const UniAudioState&) = delete;

    // The current state; without one, a silent default without preferences.
    static UniAudioState& Current();
    // Where the volumes are kept, for the settings panel that writes them; may be null.
    engine::Preferences* GetPreferences() const { return preferences_; }

private:
    friend class UniAudio;
    UniAudioState(engine::Preferences* preferences, std::shared_ptr<AudioOutput> output, bool makeCurrent);

    engine::Preferences* preferences_;
    std::shared_ptr<AudioOutput> output_;
    engine::Node source_;
    std::map<std::string, std::shared_ptr<engine::Sound>, std::less<>> audios_;
    std::uint64_t generation_ = 0;
    float musicVolume_ = 1;
    float soundVolume_ = 1;
    UniAudioState* previous_ = nullptr;
    bool current_ = false;
};

class UniAudio {
public:
    // Preference keys; the misspelling is the stored name.
    static constexpr std::string_view kVolumeSet = "volume_seted";
    static constexpr std::string_view kMusicVolume = "music_volume";
    static constexpr std::string_view kSoundVolume = "sound_volume";

    // Reads both volumes from the preferences.
    static void Init();
    // Plays the effect "sounds/" + file once; an empty name does nothing.
    static void PlaySound(std::string_view file);
    // Plays the clip at the full path once at sound_volume().
    static void PlaySoundFullPath(std::string_view file);
    // Plays "sounds/" + file on the music source from its start, looped or once, at
    // music_volume(); the piece already playing starts again.
    static void PlayMusic(std::string_view file, bool loop);
    // Sets the volume of the music now playing; music_volume() is the caller's to store.
    static void SetMusicVolume(float value);
    static void StopMusic();

    // The music source, null until the first PlayMusic (or after its node went).
    static MusicSource* audio_source();
    // The music clips played so far, by path.
    static const std::map<std::string, std::shared_ptr<engine::Sound>, std::less<>>& audios();
    static float& music_volume();
    static float& sound_volume();
};

}  // namespace scripts
