#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Component.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "tournament/Tournament.hpp"
#include "tournament/screens/LobbyRules.hpp"

namespace engine {
class GameObject;
}  // namespace engine

namespace quillrun {

class RankerLine;

// One card of the tournament lobby: title, countdown, special cards, prize and ranking,
// and for a closed tournament the player's final place and the claim of a won reward.
// Children by name: Header/Title, Timer/Text, Description, Price (Price/Amount), Gift
// (Gift/Amount, Gift/Claim), FinalRank (a RankerLine), Ranks (the list, a vertical scroll
// view over Ranks/Content, which the carousel drives) and CurrentLine (the player's own
// line when ranked 10th or lower).
class TournamentCard : public engine::Component {
public:
    engine::TemplateRef RankerLineTemplate{"tournament/RankerLine"};
    // The most lines the list shows; the player's own line follows when it is further down.
    int MaxLines = 7;

    void Init(float width, std::shared_ptr<Tournament> tournament);
    const std::shared_ptr<Tournament>& GetTournament() const { return tournament_; }
    CardState State() const { return state_; }
    bool TournamentEnd() const { return tournamentEnd_; }
    // The countdown text as shown.
    std::string TimerText() const;
    // The card's own vertical view of its ranking.
    engine::ScrollRect* ScrollRect() const { return scrollRect_.Get(); }
    // The claim button, when the card offers one.
    engine::GameObject* ClaimButton() const;
    void AcceptReward(int price);

    void InitTime();
    void UpdateTime();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "TournamentCard"; }

protected:
    void Update() override;

private:
    void SetupCurrentTournament();
    void SetupTournamentFinish();
    void Show(const char* path, bool shown) const;
    void SetText(const char* path, const std::string& text) const;

    std::shared_ptr<Tournament> tournament_;
    std::vector<Rank> ranks_;
    CountdownTexts texts_;
    CardState state_ = CardState::Open;
    bool tournamentEnd_ = false;
    engine::Ref<engine::ScrollRect> scrollRect_;
};

}  // namespace quillrun
