#pragma once

#include <chrono>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"

namespace quillrun {

// The home screen's daily video: coins for a video watched, once per UTC day.
class DailyVideo : public engine::Component {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr const char* DAILY_VIDEO_KEY = "DAILY_VIDEO";
    engine::Ref<engine::GameObject> Coin;
    engine::Ref<engine::Label> RewardLabel;
    // Hidden children of the button while unavailable; the component's own object stays
    // active so that it can see the day change.
    engine::Ref<engine::GameObject> Content;
    bool IsAvailable = true;
    int RewardCount = 0;

    // The last reward's time; the smallest time when never (or unreadable).
    static TimePoint LastVideoDate();
    void Reward();

    void Fields(engine::FieldVisitor& visitor) override;
    std::string TypeName() const override { return "DailyVideo"; }

protected:
    void OnEnable() override;
    void OnDisable() override { click_.Disconnect(); }
    void Update() override;

private:
    engine::ScopedConnection click_;
};

}  // namespace quillrun
