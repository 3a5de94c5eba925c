#pragma once

#include <vector>

#include "engine/object/Component.hpp"

namespace quillrun {

// The results screen's buttons for the game played: solo ones or tournament ones.
// Scene fields "_NormalModeButton", "_TournamentModeButton".
class BannerVictoryController : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> NormalModeButton;
    std::vector<engine::Ref<engine::GameObject>> TournamentModeButton;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "BannerVictoryController"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun
