#pragma once

#include <string>

#include "engine/object/Component.hpp"
#include "play/GameManager.hpp"

namespace quillrun {

// The tournament preview: the deck's contents and the prize per rank of the selected
// tournament, set each time it opens. Children by name: Deck/Total, Deck/<Kind>/Count for
// Mystery, Double, Triple, Plus, Bomb and Trash (a row shows only when its count is above
// zero), Deck/Boosters and Deck/Dangers (section titles), Prizes/P1, P2, P3, P10, P25, P50.
class TournamentPreviewController : public engine::Component {
public:
    void Init();
    std::string TypeName() const override { return "TournamentPreviewController"; }

protected:
    void OnEnable() override { Init(); }
    // The tournament may be chosen after the preview opened (a start straight on it).
    void Update() override {
        if (shown_ != GameManager::TournamentLevel)
            Init();
    }

private:
    const Tournament* shown_ = nullptr;
};

}  // namespace quillrun
