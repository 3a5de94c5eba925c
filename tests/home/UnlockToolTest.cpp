#include <gtest/gtest.h>

#include "base/types/BuildType.hpp"
#include "engine/object/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"
#include "home/UnlockLevelForTest.hpp"
#include "tests/presentation/MainSceneFixture.hpp"

using namespace std::chrono_literals;

namespace quillrun::testing {
namespace {

// The testers' unlock tool at the foot of the settings screen: a number typed and OK opens
// every level before it (won by 100 points), locks the rest and goes home; a text that is
// no number changes nothing.
struct UnlockCase {
    const char* typed;
    int opened;  // levels open after OK; -1: nothing changed
};
void PrintTo(const UnlockCase& c, std::ostream* os) {
    *os << c.typed;
}

class UnlockToolTest : public MainSceneFixture, public ::testing::WithParamInterface<UnlockCase> {
protected:
    void SetUp() override {
        if (!BuildType::Development())
            GTEST_SKIP() << "a testers' tool, left out of optimised builds";
        SetUpFor("en-GB");
    }
};

TEST_P(UnlockToolTest, OpensTheLevelsBeforeTheNumberTyped) {
    const auto& c = GetParam();
    LoadGameAt(4);
    Navigator::ResetStates({GameState::HOME, GameState::SETTINGS});
    host_.RunFor(1000ms);
    auto* tool = engine::World::Current().FindObjectOfType<UnlockLevelForTest>();
    ASSERT_NE(tool, nullptr) << "shown in development builds";
    std::vector<bool> before;
    for (const auto& level : LevelCatalogue::Levels())
        before.push_back(level->Unlocked);
    tool->Input->SetText(c.typed);
    tool->OK->onClick.Invoke();
    host_.RunFor(100ms);
    const auto& levels = LevelCatalogue::Levels();
    for (size_t i = 0; i < levels.size(); ++i) {
        if (c.opened < 0) {
            EXPECT_EQ(levels[i]->Unlocked, before[i]) << i;
            continue;
        }
        const bool open = static_cast<int>(i) < c.opened;
        EXPECT_EQ(levels[i]->Unlocked, open) << i;
        if (open)
            EXPECT_EQ(levels[i]->HighScore, levels[i]->LevelDescriptor().TargetScore + 100) << i;
    }
    if (c.opened >= 0)
        EXPECT_TRUE(Navigator::HasState({GameState::HOME}));
}

INSTANTIATE_TEST_SUITE_P(Typed, UnlockToolTest,
                         ::testing::Values(UnlockCase{"20", 19}, UnlockCase{"1", 0}, UnlockCase{"twelve", -1},
                                           UnlockCase{"12a", -1}));

}  // namespace
}  // namespace quillrun::testing
