/*
 * Turns sound paths into clips and hands them to the current state's output. Effects go straight
 * there with the stored effect volume, while music goes through a MusicSource on a kept node, made
 * at the first PlayMusic that finds none. Both look first among the music clips held in the state,
 * which are dropped once UniAsset's generation has moved on. Until Init reads the preferences,
 * both volumes are 1.
 */
#include "framework/assets/UniAudio.h"

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "framework/assets/UniAsset.h"

namespace scripts {
namespace {

UniAudioState* g_current = nullptr;

constexpr std::string_view kSoundFolder = "sounds/";

}  // namespace

void MusicSource::Play() {
    // Without a clip the source counts as stopped, so a later Stop leaves the output alone.
    playing_ = clip != nullptr;
    if (auto out = output_.lock(); out && clip) out->PlayMusic(clip, loop, volume);
}

void MusicSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    if (auto out = output_.lock()) out->StopMusic();
}

void MusicSource::SetVolume(float value) {
    volume = value;
    if (auto out = output_.lock(); out && playing_) out->SetMusicVolume(value);
}

void MusicSource::OnDestroy() {
    Stop();
}

UniAudioState::UniAudioState(engine::Preferences* preferences, std::shared_ptr<AudioOutput> output)
    : UniAudioState(preferences, std::move(output), true) {}

UniAudioState::UniAudioState(engine::Preferences* preferences, std::shared_ptr<AudioOutput> output,
                             bool makeCurrent)
    : preferences_(preferences), output_(std::move(output)), current_(makeCurrent) {
    if (!makeCurrent) return;
    previous_ = g_current;
    g_current = this;
}

UniAudioState::~UniAudioState() {
    // Puts back the state found at construction, so nested states must end in reverse order of
    // their making.
    if (current_) g_current = previous_;
}

UniAudioState& UniAudioState::Current() {
    if (g_current) return *g_current;
    // Made without becoming current, so g_current stays null and a state made later has no
    // previous one to restore.
    static UniAudioState fallback(nullptr, nullptr, false);
    return fallback;
}

void UniAudio::Init() {
    UniAudioState& s = UniAudioState::Current();
    s.musicVolume_ = 1;
    s.soundVolume_ = 1;
    // Unless the flag is exactly 1, stored volumes are ignored: with flag 0 and a music key of
    // 0.3, music stays at 1.
    if (!s.preferences_ || s.preferences_->GetInt(kVolumeSet) != 1) return;
    // Moving one slider sets the flag for both, so the other volume may have no key yet.
    s.musicVolume_ = s.preferences_->GetFloat(kMusicVolume, 1);
    s.soundVolume_ = s.preferences_->GetFloat(kSoundVolume, 1);
}

void UniAudio::PlaySound(std::string_view file) {
    if (file.empty()) return;
    PlaySoundFullPath(std::string(kSoundFolder) + std::string(file));
}

void UniAudio::PlaySoundFullPath(std::string_view file) {
    if (file.empty()) return;
    UniAudioState& s = UniAudioState::Current();
    const auto& clips = audios();
    std::shared_ptr<engine::Sound> clip;
    if (auto it = clips.find(file); it != clips.end()) clip = it->second;
    // An effect loaded here is not added to audios_, which only PlayMusic fills.
    if (!clip) clip = UniAsset::LoadRes<engine::Sound>(file);
    if (!clip) {
        engine::Log::Warn("声音文件{}未找到", file);
        return;
    }
    if (s.output_) s.output_->PlayEffect(clip, s.soundVolume_);
}

void UniAudio::PlayMusic(std::string_view file, bool loop) {
    if (file.empty()) return;
    UniAudioState& s = UniAudioState::Current();
    const std::string path = std::string(kSoundFolder) + std::string(file);
    MusicSource* source = audio_source();
    if (!source) {
        s.source_ = engine::Node::Create("audioSource");
        s.source_.KeepAcrossScenes();
        source = s.source_.Add<MusicSource>(s.output_);
    }
    audios();  // drops clips of forgotten files
    std::shared_ptr<engine::Sound> clip;
    if (auto it = s.audios_.find(path); it != s.audios_.end()) clip = it->second;
    if (!clip) clip = UniAsset::LoadRes<engine::Sound>(path);
    if (!clip) {
        engine::Log::Error("无效的声音文件{}", path);
        return;
    }
    s.audios_.insert_or_assign(path, clip);
    if (!source) return;  // no engine to hold the source
    // Stopping waits until the new clip is loaded, so a failed load above returns with the old
    // piece still playing.
    source->Stop();
    source->volume = s.musicVolume_;
    source->clip = clip;
    source->loop = loop;
    source->Play();
}

void UniAudio::SetMusicVolume(float value) {
    // Changes the source only; the next PlayMusic takes musicVolume_ again, so a value not stored
    // there lasts for the current piece.
    if (MusicSource* source = audio_source()) source->SetVolume(value);
}

void UniAudio::StopMusic() {
    if (MusicSource* source = audio_source()) source->Stop();
}

MusicSource* UniAudio::audio_source() {
    return UniAudioState::Current().source_.Get<MusicSource>();
}

const std::map<std::string, std::shared_ptr<engine::Sound>, std::less<>>& UniAudio::audios() {
    UniAudioState& s = UniAudioState::Current();
    // Clearing happens on access, not at Forget itself, so code that reads audios_ directly must
    // call this first, as PlayMusic does.
    if (s.generation_ != UniAsset::Generation()) {
        s.audios_.clear();
        s.generation_ = UniAsset::Generation();
    }
    return s.audios_;
}

float& UniAudio::music_volume() {
    return UniAudioState::Current().musicVolume_;
}

float& UniAudio::sound_volume() {
    return UniAudioState::Current().soundVolume_;
}

}  // namespace scripts
