/*
 * Checks that clips map to distinct sound files that exist, that the sound setting silences
 * playback, and that the player adds audio sources when effects overlap. The first tests need no
 * audio device and look only at names and the play history. The pool tests open the dummy driver
 * and create a player component. IsSoundOn and the history are static, so the tests clear them
 * before and after use.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/extensions/EnumExtension.hpp"
#include "engine/core/Resources.hpp"
#include "presentation/sound/AudioPlayer.hpp"
#include "presentation/sound/Clip.hpp"

namespace quillrun {
namespace {

TEST(ClipTest, EveryClipHasItsOwnShippedSound) {
    std::set<std::string_view> names;
    for (Clip clip : EnumExtension::Values<Clip>()) {
        auto name = ClipMap(clip);
        ASSERT_FALSE(name.empty());
        names.insert(name);
        EXPECT_TRUE(engine::Resources::Find("sounds/" + std::string(name))) << name;
    }
    // The set drops duplicates, so two clips sharing one name would leave fewer than 19.
    EXPECT_EQ(names.size(), 19u);
    EXPECT_EQ(ClipMap(Clip::TOUCH), "touch-button");
    EXPECT_EQ(ClipMap(Clip::CASH_IN), "cash-in");
}

TEST(AudioPlayerTest, NothingPlaysWithTheSoundSettingOff) {
    AudioPlayer::Reset();
    bool on = false;
    // The hook refers to the local variable, so changing it takes effect at the next call. For the
    // same reason the hook is cleared before the test returns.
    AudioPlayer::IsSoundOn() = [&on] { return on; };
    AudioPlayer::PlaySound(Clip::CARTE_IN);
    EXPECT_TRUE(AudioPlayer::History().empty());
    on = true;
    AudioPlayer::PlaySound(Clip::CARTE_IN);
    // Exactly one entry: the request made while the sound was off is dropped, not played later.
    EXPECT_EQ(AudioPlayer::History(), std::vector<Clip>{Clip::CARTE_IN});
    AudioPlayer::IsSoundOn() = nullptr;
    AudioPlayer::Reset();
}

}  // namespace
}  // namespace quillrun

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/host/Screen.hpp"
#include "engine/object/GameObject.hpp"

namespace quillrun {
namespace {

class AudioPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioPlayer::Reset();
        // With no hook set, sounds play, which the pool test relies on.
        AudioPlayer::IsSoundOn() = nullptr;
        // Skipping here also skips the test body, but TearDown still runs.
        if (!engine::Audio::Open("dummy"))
            GTEST_SKIP() << "no dummy audio driver on this machine";
        auto& object = engine::GameObject::Create("Sound");
        player_ = &object.AddComponent<AudioPlayer>();
        // Gives the component a frame to start before a test asks for its pool.
        host_.Step();
    }
    void TearDown() override {
        AudioPlayer::IsSoundOn() = nullptr;
        AudioPlayer::Reset();
        engine::Audio::Close();
        engine::Screen::Shutdown();
    }
    engine::HeadlessHost host_;
    AudioPlayer* player_ = nullptr;
};

TEST_F(AudioPoolTest, EffectsPlayingAtOnceGrowThePoolToTheirNumber) {
    EXPECT_EQ(player_->PoolSize(), 1u) << "the service starts with one source";
    // Long sounds, so none ends (the dummy driver plays in real time) while a loaded machine
    // reads the next one.
    auto* first = AudioPlayer::PlaySoundAndGetAudioSource(Clip::REWARD_COUNTDOWN);
    auto* second = AudioPlayer::PlaySoundAndGetAudioSource(Clip::GAME_OVER);
    auto* third = AudioPlayer::PlaySoundAndGetAudioSource(Clip::LEVEL_COMPLETED);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_EQ(player_->PoolSize(), 3u);
    EXPECT_EQ(third->clip, "level-completed");
}

TEST_F(AudioPoolTest, WithTheSoundOffNoSourceIsReturned) {
    AudioPlayer::IsSoundOn() = [] { return false; };
    // The refusal comes before a source is taken, so the pool stays at its starting size.
    EXPECT_EQ(AudioPlayer::PlaySoundAndGetAudioSource(Clip::SOUND_OOPS), nullptr);
    EXPECT_EQ(player_->PoolSize(), 1u);
}

}  // namespace
}  // namespace quillrun
