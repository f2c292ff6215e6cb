#pragma once
// Sound: one music source that loops or plays once with a volume that can change while it
// plays, and one-shot effects that may overlap. Opening finds the audio device; without
// one everything runs silent: calls succeed and the state (what plays, the volumes) is
// kept, but nothing is heard. Main thread only.
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's own tag

namespace engine {

class Engine;

// A clip: the encoded bytes of an Ogg or WAV file, decoded for effects when first played.
class Sound {
public:
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    // Null when the bytes are empty.
    static std::shared_ptr<Sound> FromBytes(std::string bytes, std::string name);
    const std::string& Name() const { return name_; }
    const std::string& Bytes() const { return bytes_; }
    Mix_Chunk* Chunk();

private:
    Sound() = default;
    std::string bytes_;
    std::string name_;
    Mix_Chunk* chunk_{};
    bool tried_{};
};

class Audio {
public:
    explicit Audio(Engine&) {}
    ~Audio();
    // Opens the device; false (and silent from then on) when there is none.
    bool Open();
    bool Audible() const { return open_; }

    // Replaces the music and plays it from the start at `volume` (0..1).
    void PlayMusic(const std::shared_ptr<Sound>& clip, bool loop, float volume);
    void SetMusicVolume(float volume);
    void StopMusic();
    float MusicVolume() const { return musicVolume_; }
    // The clip on the music source, playing or stopped, or null.
    const std::shared_ptr<Sound>& Music() const { return music_; }
    bool MusicPlaying() const { return musicPlaying_; }
    bool MusicLooping() const { return loop_; }

    // Plays a clip once over whatever else plays.
    void PlayEffect(const std::shared_ptr<Sound>& clip, float volume);
    int EffectsStarted() const { return effects_; }

private:
    bool open_{false};
    bool tried_{false};
    std::shared_ptr<Sound> music_;
    Mix_Music* playing_{};
    float musicVolume_{1};
    bool musicPlaying_{false};
    bool loop_{false};
    int effects_{0};
};

}  // namespace engine
