#include <gtest/gtest.h>

#include <set>

#include "app/extensions/EnumExtension.hpp"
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
    EXPECT_EQ(names.size(), 19u);
    EXPECT_EQ(ClipMap(Clip::TOUCH), "touch-button");
    EXPECT_EQ(ClipMap(Clip::CASH_IN), "cash-in");
}

TEST(AudioPlayerTest, NothingPlaysWithTheSoundSettingOff) {
    AudioPlayer::Reset();
    bool on = false;
    AudioPlayer::IsSoundOn() = [&on] { return on; };
    AudioPlayer::PlaySound(Clip::CARTE_IN);
    EXPECT_TRUE(AudioPlayer::History().empty());
    on = true;
    AudioPlayer::PlaySound(Clip::CARTE_IN);
    EXPECT_EQ(AudioPlayer::History(), std::vector<Clip>{Clip::CARTE_IN});
    AudioPlayer::IsSoundOn() = nullptr;
    AudioPlayer::Reset();
}

}  // namespace
}  // namespace quillrun
