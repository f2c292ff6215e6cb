#include "framework/assets/AudioOutput.h"

#include "engine/core/Engine.h"

namespace scripts {
namespace {

// Asked on every call rather than kept, so that an output outliving its engine stays harmless.
engine::Audio* Device() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->Service<engine::Audio>() : nullptr;
}

}  // namespace

void EngineAudioOutput::PlayMusic(const std::shared_ptr<engine::Sound>& clip, bool loop, float volume) {
    if (engine::Audio* device = Device()) device->PlayMusic(clip, loop, volume);
}

void EngineAudioOutput::StopMusic() {
    if (engine::Audio* device = Device()) device->StopMusic();
}

void EngineAudioOutput::SetMusicVolume(float volume) {
    if (engine::Audio* device = Device()) device->SetMusicVolume(volume);
}

void EngineAudioOutput::PlayEffect(const std::shared_ptr<engine::Sound>& clip, float volume) {
    if (engine::Audio* device = Device()) device->PlayEffect(clip, volume);
}

}  // namespace scripts
