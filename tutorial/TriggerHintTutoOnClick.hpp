#pragma once

#include <string>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"

namespace quillrun {

// A button of the hint tutorial: on early levels it opens the hint list on the row the
// player is building; from the fourth level on it only closes the hint screen.
class TriggerHintTutoOnClick : public engine::Component {
public:
    static constexpr int kLastLevelWithHints = 2;

    void Click();
    // The word of the last row in board order holding more than two cards, or "".
    static std::string PartialWord();

    std::string TypeName() const override { return "TriggerHintTutoOnClick"; }

protected:
    void Start() override;

private:
    engine::ScopedConnection click_;
};

}  // namespace quillrun
