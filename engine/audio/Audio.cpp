/*
 * Plays one piece of music at a time and any number of overlapping effects through SDL_mixer.
 * Music is streamed from the clip's encoded bytes, so Audio holds the clip while it is loaded; an
 * effect is decoded whole on first use and kept in its Sound. Open has to succeed before anything
 * is heard. Without a device the play calls still record their state and return.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 gives 64; values outside are clamped.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

Sound::~Sound() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<Sound> Sound::FromBytes(std::string bytes, std::string name) {
    if (bytes.empty()) return nullptr;
    std::shared_ptr<Sound> s(new Sound());
    s->bytes_ = std::move(bytes);
    s->name_ = std::move(name);
    return s;
}

Mix_Chunk* Sound::Chunk() {
    // `tried_` makes a broken clip fail once, with one log line, instead of being decoded again at
    // each play.
    if (!chunk_ && !tried_) {
        tried_ = true;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk_) spdlog::error("sound {} cannot be decoded: {}", name_, Mix_GetError());
    }
    return chunk_;
}

Audio::~Audio() {
    if (playing_) {
        // The music is freed before `music_` lets go of the bytes it reads from, and both before
        // the mixer closes.
        Mix_HaltMusic();
        Mix_FreeMusic(playing_);
    }
    music_.reset();
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool Audio::Open() {
    // Later calls repeat the first result; a failed device is not tried again.
    if (tried_) return open_;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        spdlog::info("no audio device, running silent ({})", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(16);
    open_ = true;
    return true;
}

void Audio::PlayMusic(const std::shared_ptr<Sound>& clip, bool loop, float volume) {
    if (!clip) return;
    if (playing_) {
        Mix_HaltMusic();
        Mix_FreeMusic(playing_);
        playing_ = nullptr;
    }
    music_ = clip;  // keeps the bytes alive while the mixer streams them
    loop_ = loop;
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    musicPlaying_ = true;
    if (!open_) return;
    SDL_RWops* rw = SDL_RWFromConstMem(clip->Bytes().data(), static_cast<int>(clip->Bytes().size()));
    playing_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!playing_) {
        spdlog::error("music {} cannot be decoded: {}", clip->Name(), Mix_GetError());
        musicPlaying_ = false;
        return;
    }
    Mix_VolumeMusic(MixVolume(musicVolume_));
    // -1 repeats without end and 1 plays once.
    Mix_PlayMusic(playing_, loop ? -1 : 1);
}

void Audio::SetMusicVolume(float volume) {
    if (!music_) return;
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    if (open_) Mix_VolumeMusic(MixVolume(musicVolume_));
}

void Audio::StopMusic() {
    if (!music_) return;
    musicPlaying_ = false;
    // The music stays loaded until the next PlayMusic or the destructor.
    if (open_) Mix_HaltMusic();
}

void Audio::PlayEffect(const std::shared_ptr<Sound>& clip, float volume) {
    if (!clip) return;
    // Counted before the device check, so silent runs count effects too.
    ++effects_;
    if (!open_) return;
    Mix_Chunk* c = clip->Chunk();
    if (!c) return;
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) {
        // Every channel is busy: make room rather than drop the sound.
        Mix_AllocateChannels(Mix_AllocateChannels(-1) + 8);
        channel = Mix_PlayChannel(-1, c, 0);
    }
    // Volume belongs to the channel, which is known only once the effect has started.
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

}  // namespace engine
