/*
 * Checks how music and effects get from a path and the stored volumes to an audio output. Most
 * tests give UniAudio an output that writes each request down as text, and the bundles hold plain
 * words as sound bytes, so "music city loop 0.3" shows the clip, the mode and the volume at once.
 * Reading that record with Calls() also empties it, so tests call it before a step to discard what
 * came earlier. The last tests use the output that drives the engine's own audio, try it without
 * an engine, and look for the client's sounds in the packed data.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "BundleFolder.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "framework/assets/UniAudio.h"

namespace {

using scripts::UniAsset;
using scripts::UniAudio;
using testing_support::AssetFixture;
using testing_support::LogCapture;

// Writes down what the device is asked to do.
class FakeOutput : public scripts::AudioOutput {
public:
    std::vector<std::string> calls;
    std::shared_ptr<engine::Sound> music;

    void PlayMusic(const std::shared_ptr<engine::Sound>& clip, bool loop, float volume) override {
        // The pointer is kept beside the text so that a test can tell the same clip from a second
        // one with equal bytes.
        music = clip;
        calls.push_back(fmt::format("music {} {} {}", clip->Bytes(), loop ? "loop" : "once", volume));
    }
    void StopMusic() override { calls.push_back("stop"); }
    void SetMusicVolume(float volume) override { calls.push_back(fmt::format("volume {}", volume)); }
    void PlayEffect(const std::shared_ptr<engine::Sound>& clip, float volume) override {
        calls.push_back(fmt::format("effect {} {}", clip->Bytes(), volume));
    }
};

struct AudioTest : AssetFixture, ::testing::Test {
    AudioTest() {
        folder.Bundle("sounds.ab", {{"btn_click.ogg", "click"}});
        folder.Bundle("sounds.music.ab", {{"city.ogg", "city"}, {"index.wav", "index"}});
    }
    // Takes the record and leaves an empty one in its place, so two calls in a row never return
    // the same lines.
    std::vector<std::string> Calls() { return std::exchange(output->calls, {}); }

    engine::Preferences prefs{folder.Data() / "preferences.json"};
    std::shared_ptr<FakeOutput> output = std::make_shared<FakeOutput>();
    // Declared last because it takes the preferences and the output, which must exist first. The
    // static UniAudio calls work on this state.
    scripts::UniAudioState audio{&prefs, output};
};

TEST_F(AudioTest, VolumesAreOneUntilASliderMovedAndAnAbsentVolumeStaysOne) {
    struct Case {
        int seted;           // -1: no key
        float music, sound;  // -1: no key
        float expectMusic, expectSound;
    };
    // Stored volumes count only when the flag is 1: with no flag or 0, the stored 0.3 and 0.6 are
    // ignored and both volumes are 1. With the flag set, a volume that has no key is 1 and the
    // other keeps its stored value.
    const Case cases[] = {
        {-1, -1, -1, 1, 1},    {1, 0.3f, 0.6f, 0.3f, 0.6f}, {-1, 0.3f, 0.6f, 1, 1},
        {0, 0.3f, 0.6f, 1, 1}, {1, 0.3f, -1, 0.3f, 1},      {1, -1, 0.2f, 1, 0.2f},
    };
    for (const Case& c : cases) {
        // Keys left by the case before would otherwise stand in for the ones this case leaves out.
        prefs.DeleteAll();
        if (c.seted >= 0) prefs.SetInt(UniAudio::kVolumeSet, c.seted);
        if (c.music >= 0) prefs.SetFloat(UniAudio::kMusicVolume, c.music);
        if (c.sound >= 0) prefs.SetFloat(UniAudio::kSoundVolume, c.sound);
        UniAudio::Init();
        EXPECT_FLOAT_EQ(UniAudio::music_volume(), c.expectMusic) << c.seted << " " << c.music;
        EXPECT_FLOAT_EQ(UniAudio::sound_volume(), c.expectSound) << c.seted << " " << c.sound;
    }
    prefs.SetInt(UniAudio::kVolumeSet, 1);
    prefs.SetFloat(UniAudio::kMusicVolume, 0.3f);
    UniAudio::Init();
    UniAudio::PlayMusic("music/city", true);
    EXPECT_EQ(Calls(), std::vector<std::string>{"music city loop 0.3"});
}

TEST_F(AudioTest, PlayingThePieceAgainRestartsItWithTheKeptClip) {
    UniAudio::PlayMusic("music/city", true);
    ASSERT_TRUE(UniAudio::audio_source());
    auto clip = output->music;
    EXPECT_EQ(UniAudio::audios().at("sounds/music/city"), clip);

    // The clip is taken from the kept ones, not from the bundle.
    UniAsset::Unload("sounds.music.ab", true);
    UniAsset::GCMemory();
    Calls();
    UniAudio::PlayMusic("music/city", false);
    // The stop comes first because the piece is still playing; asking for the same music again
    // starts it over and does not leave it running.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"stop", "music city once 1"}));
    EXPECT_EQ(output->music, clip);
    EXPECT_FALSE(UniAsset::IsOpen("sounds.music.ab"));

    engine.ChangeScene("other", nullptr);
    ASSERT_TRUE(UniAudio::audio_source()) << "the source survives scene loads";
    EXPECT_EQ(UniAudio::audio_source()->GetNode().Name(), "audioSource");
    EXPECT_TRUE(UniAudio::audio_source()->Playing());
}

TEST_F(AudioTest, AMissingPieceIsAnErrorAndTheMusicPlayingGoesOn) {
    UniAudio::PlayMusic("music/city", true);
    Calls();
    LogCapture errors;
    UniAudio::PlayMusic("music/absent", true);
    EXPECT_TRUE(errors.Contains("无效的声音文件sounds/music/absent"));
    // An empty record shows that the clip is looked up before the current music is touched.
    // Stopping first would leave silence after a wrong name.
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(UniAudio::audio_source()->Playing());
    EXPECT_EQ(UniAudio::audio_source()->clip->Bytes(), "city");
    UniAudio::PlayMusic("", true);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(AudioTest, EffectsPlayOnceAtTheSoundVolumeAndMissingOnesOnlyWarn) {
    // The accessor returns a reference, so this assignment sets the volume of the state directly,
    // without going through the preferences.
    UniAudio::sound_volume() = 0.4f;
    UniAudio::PlaySound("btn_click");
    UniAudio::PlaySound("");
    UniAudio::PlaySoundFullPath("");
    UniAudio::PlayMusic("music/index", true);
    // PlaySound puts "sounds/" before its name, while this call takes the path as it is. The same
    // clip can serve as music at volume 1 and as an effect at 0.4.
    UniAudio::PlaySoundFullPath("sounds/music/index");
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"effect click 0.4", "music index loop 1", "effect index 0.4"}));
    EXPECT_FALSE(UniAudio::audios().contains("sounds/btn_click")) << "effects are not kept with the music";

    LogCapture warnings(engine::LogLevel::Warn);
    UniAudio::PlaySound("absent");
    EXPECT_TRUE(warnings.Contains("声音文件sounds/absent未找到"));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(AudioTest, VolumeAndStopBeforeAnyMusicDoNothing) {
    // There is no source yet, so the value is dropped and not saved for later: the first piece
    // below starts at 1.
    UniAudio::SetMusicVolume(0.5f);
    UniAudio::StopMusic();
    EXPECT_FALSE(UniAudio::audio_source());
    EXPECT_TRUE(Calls().empty());
    UniAudio::PlayMusic("music/city", true);
    EXPECT_EQ(Calls(), std::vector<std::string>{"music city loop 1"}) << "the stored volume, not 0.5";

    UniAudio::SetMusicVolume(0.25f);
    UniAudio::StopMusic();
    // The music has already stopped, so the second call must not reach the output; the record
    // holds a single stop.
    UniAudio::StopMusic();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"volume 0.25", "stop"}));
    EXPECT_FLOAT_EQ(UniAudio::music_volume(), 1) << "the caller stores the volume";
}

TEST_F(AudioTest, ASourceWhoseNodeWentStopsAndIsMadeAgain) {
    UniAudio::PlayMusic("music/city", true);
    engine::Node node = UniAudio::audio_source()->GetNode();
    Calls();
    node.Destroy();
    // The stop is recorded during Destroy itself, with no frame in between, so music cannot
    // outlast its node.
    EXPECT_EQ(Calls(), std::vector<std::string>{"stop"});
    EXPECT_FALSE(UniAudio::audio_source());
    UniAudio::PlayMusic("music/city", true);
    ASSERT_TRUE(UniAudio::audio_source());
    EXPECT_FALSE(UniAudio::audio_source()->GetNode() == node);
}

TEST_F(AudioTest, MusicIsReadAnewOnceTheLoaderForgetsItsFiles) {
    UniAudio::PlayMusic("music/city", true);
    folder.Bundle("sounds.music.ab", {{"city.ogg", "city updated"}});
    UniAudio::PlayMusic("music/city", true);
    // The new file is not seen yet, because the kept clip answers before the loader is asked.
    // Forget must make the kept music stale as well as the loader's own cache.
    EXPECT_EQ(output->music->Bytes(), "city");
    UniAsset::Forget();
    UniAudio::PlayMusic("music/city", true);
    EXPECT_EQ(output->music->Bytes(), "city updated");
}

TEST_F(AudioTest, TheEnginesDeviceTakesOneLoopingMusicAndOverlappingEffects) {
    // This second state takes over the static UniAudio calls while it lives, so they reach the
    // engine's audio and the fixture's recording output stays empty.
    scripts::UniAudioState engineAudio{&prefs, std::make_shared<scripts::EngineAudioOutput>()};
    engine::Audio& sound = engine.Service<engine::Audio>();
    ASSERT_FALSE(sound.Audible()) << "the device is not opened here";
    UniAudio::music_volume() = 0.5f;
    UniAudio::PlayMusic("music/city", true);
    ASSERT_TRUE(sound.Music());
    EXPECT_EQ(sound.Music()->Bytes(), "city");
    EXPECT_TRUE(sound.MusicPlaying());
    EXPECT_TRUE(sound.MusicLooping());
    EXPECT_FLOAT_EQ(sound.MusicVolume(), 0.5f);

    UniAudio::PlayMusic("music/index", false);
    EXPECT_EQ(sound.Music()->Bytes(), "index") << "one music channel";
    EXPECT_FALSE(sound.MusicLooping());
    // Reaches the piece that is already playing, whereas the 0.5 assigned above took effect when
    // the music started.
    UniAudio::SetMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(sound.MusicVolume(), 0.25f);
    UniAudio::PlaySound("btn_click");
    UniAudio::PlaySound("btn_click");
    EXPECT_EQ(sound.EffectsStarted(), 2);
    EXPECT_TRUE(sound.MusicPlaying()) << "effects play beside the music";
    UniAudio::StopMusic();
    EXPECT_FALSE(sound.MusicPlaying());
    EXPECT_TRUE(Calls().empty()) << "the other state's output hears nothing";
}

TEST(EngineAudioOutput, WithoutAnEngineNothingPlays) {
    scripts::EngineAudioOutput output;
    auto clip = engine::Sound::FromBytes("city", "city");
    // No engine exists at this point, so these requests are dropped. They must not be queued
    // either: the engine made afterwards has no music and a count of 0.
    output.PlayMusic(clip, true, 1);
    output.SetMusicVolume(0.5f);
    output.PlayEffect(clip, 1);
    output.StopMusic();
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    EXPECT_FALSE(engine.Service<engine::Audio>().Music());
    EXPECT_EQ(engine.Service<engine::Audio>().EffectsStarted(), 0);
}

TEST(PackedSounds, EverySoundTheClientPlaysIsPacked) {
    const std::filesystem::path packaged = engine::LocateDataFolders().packaged;
    // Without the packed sounds the test ends here and is reported as skipped, so a checkout
    // without that data does not fail.
    if (!std::filesystem::exists(packaged / "android" / "sounds.ab")) GTEST_SKIP() << "no packed assets";
    scripts::UniAssetState assets({packaged, nullptr});
    for (const char* name :
         {"btn_click",   "get_item",    "star_up",      "sound_level_up", "skill_level_up",   "kaizhan",
          "dianjin",     "call",        "sound_strong", "sound_star",     "sound_equip",      "playerlevelup",
          "new_func",    "move",        "hero_get",     "hero_back",      "break2",           "battle_win",
          "battle_fail", "music/index", "music/city",   "music/world",    "music/round_fight"}) {
        // Plain names are looked up in sounds.ab and those under music/ in sounds.music.ab, so
        // both bundles must be packed.
        auto clip = UniAsset::LoadRes<engine::Sound>(std::string("sounds/") + name);
        ASSERT_TRUE(clip) << name;
        // The size check catches an entry that is present but holds next to nothing, which the
        // pointer check alone would let through.
        EXPECT_GT(clip->Bytes().size(), 1000u) << name;
    }
}

}  // namespace
