#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/task/Task.hpp"
#include "tournament/results/ScoreItem.hpp"

namespace quillrun {

struct LevelDescriptor;

// The results screen: the score lines of a win, each paying its coins into the wallet one
// after the other (solo), or the final score and the words found (tournament).
// Scene fields: ScoreItemsContainer, BottomBanner, WordsRecap, Trophy, Tittle,
// SoloScoreItemTemplate, TournamentScoreItemTemplate, WordRecapTemplate, RankingTemplate,
// WordCountLabel, WordsListLabel.
class WinOverlay : public engine::Component {
public:
    static constexpr float kLineWidth = 250.0f;

    engine::Ref<engine::GameObject> ScoreItemsContainer;
    engine::Ref<engine::GameObject> BottomBanner;
    engine::Ref<engine::GameObject> WordsRecap;
    engine::Ref<engine::GameObject> Trophy;
    engine::Ref<engine::GameObject> Tittle;
    engine::TemplateRef SoloScoreItemTemplate;
    engine::TemplateRef TournamentScoreItemTemplate;
    engine::TemplateRef WordRecapTemplate;
    engine::TemplateRef RankingTemplate;
    engine::Ref<engine::GameObject> WordCountLabel;
    engine::Ref<engine::GameObject> WordsListLabel;

    // What one solo line shows and pays; description is a translation key, or the text
    // itself when key is false.
    struct Line {
        ScoreItem::IconType type;
        std::string score;
        std::string description;
        bool key;
        int reward;
        // Paid with the win already: the line shows those coins arriving, it pays nothing.
        bool paidAtWin = false;
        friend bool operator==(const Line&, const Line&) = default;
    };
    static std::vector<Line> SoloLines(const LevelDescriptor& level, int score, int cardsLeft);
    // Where SoloLines puts each line (the bonus line may be missing).
    static constexpr size_t kLevelRewardLine = 1, kCardsLeftLine = 3, kScoreBonusLine = 4;

    // Raised once per opening with the lines just shown.
    static engine::Event<const std::vector<engine::Ref<ScoreItem>>&>& OnWinRewarded();
    // The tournament half (ranking line and score posting) that the tournaments add.
    static std::function<engine::Task<void>(WinOverlay&, std::vector<engine::Ref<ScoreItem>>&)>&
    TournamentResults();

    // Whether the tutorial reveals the first level's recap and buttons itself; until a
    // tutorial says so they show at once, or the first results screen would keep the player.
    static std::function<bool()>& TutorialRevealsFirstLevel();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "WinOverlay"; }

protected:
    void OnEnable() override;

private:
    static engine::Task<void> Open(engine::Ref<WinOverlay> self);
    engine::Task<engine::Ref<ScoreItem>> AddSoloLine(const Line& line, float width);
    ScoreItem* AddLine(const engine::TemplateRef& which);
    static void SetText(const engine::Ref<engine::GameObject>& object, const std::string& text);
};

}  // namespace quillrun
