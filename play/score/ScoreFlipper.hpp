#pragma once

#include <optional>
#include <vector>

#include "engine/object/Component.hpp"

namespace quillrun {

class CharacterFlipper2;

// The score counter: rolls the running score onto its digit wheels, rightmost wheels for
// the number, the others dimmed. Its element is the "ScoreFlipper" that cashed cards fly to.
class ScoreFlipper : public engine::Component {
public:
    static constexpr float kWheelSize = 117.5f;
    static constexpr float kRollSeconds = 1.0f;

    // No value until the first display after each activation.
    std::optional<int> Score;
    // The wheels in layout order; the last ones are the rightmost.
    std::vector<engine::Ref<CharacterFlipper2>> Flippers;

    std::string TypeName() const override { return "ScoreFlipper"; }

protected:
    void Start() override;
    void OnEnable() override { Score.reset(); }
    void Update() override;

private:
    void Show(int score, bool animate);
};

}  // namespace quillrun
