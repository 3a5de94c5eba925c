#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/task/Task.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"

namespace quillrun {

// The daily gift's popup: take the gift, or watch a video to double it.
class DailyReward : public engine::Component {
public:
    engine::Ref<engine::Button> SimpleRewardButton;
    engine::Ref<engine::Button> DoubleRewardButton;
    engine::Ref<engine::GameObject> Coin;
    engine::Ref<engine::Label> RewardLabel;
    int RewardAmount = 0;

    // Pays once per showing; the popup closes when the coins have arrived.
    void PayReward(int rewardAmount);
    void DoubleRewardHandler();

    void Fields(engine::FieldVisitor& visitor) override;
    std::string TypeName() const override { return "DailyReward"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ScopedConnection simple_;
    engine::ScopedConnection doubled_;
};

}  // namespace quillrun
