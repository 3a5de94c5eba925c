#include "tournament/screens/TournamentResults.hpp"

#include "app/navigation/Navigator.hpp"
#include "app/popups/PopupController.hpp"
#include "engine/core/Log.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "player/Player.hpp"
#include "player/PlayerData.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "tournament/screens/RankerLine.hpp"

namespace quillrun {
namespace {
TournamentResults::Post post = TournamentResults::Post::None;
int rank = 0;

void SetLabel(engine::GameObject& root, const char* path, const std::string& text) {
    if (auto* child = root.FindChild(path)) {
        if (auto* label = child->GetComponent<engine::Label>())
            label->SetText(text);
    }
}
}  // namespace

TournamentResults::Post TournamentResults::LastPost() {
    return post;
}
int TournamentResults::LastRank() {
    return rank;
}
void TournamentResults::ResetStatics() {
    post = Post::None;
    rank = 0;
}

void TournamentResults::Fields(engine::FieldVisitor& v) {
    v.Field("RetrySeconds", RetrySeconds).Field("OpeningDelayMs", OpeningDelayMs);
}

void TournamentResults::OnEnable() {
    const bool tournament =
        GameManager::CurrentGameMode == GameMode::TOURNAMENT && GameManager::TournamentLevel;
    if (auto* content = gameObject().FindChild("Content"))
        content->SetActive(tournament);
    if (!tournament)
        return;
    (void)StartRoutine([this]() -> engine::Task<void> { co_await Open(); });
}

void TournamentResults::ShowStatus(const std::string& key) {
    SetLabel(gameObject(), "Content/Panel/Status",
             key.empty() ? std::string() : LocalizationManager::GetString(key));
}

engine::Task<void> TournamentResults::Open() {
    auto& root = gameObject();
    const int score = GameManager::CurrentScore;
    SetLabel(root, "Content/Panel/Score", std::to_string(score));
    std::string words;
    for (const auto& word : GameManager::FoundWords)
        words += (words.empty() ? "" : "-") + word;
    SetLabel(root, "Content/Panel/WordCount", std::to_string(GameManager::FoundWords.size()) + " Quillrun");
    SetLabel(root, "Content/Panel/Words", words);
    if (auto* line = root.FindChild("Content/Panel/Rank"); line && line->GetComponent<RankerLine>())
        line->GetComponent<RankerLine>()->Init(GameManager::TournamentLevel->CalculateNewRank(score),
                                               std::nullopt);
    ShowStatus("tournament.post-score.sending");
    SendScore();
    co_await Listen();
}

void TournamentResults::SendScore() {
    auto* player = Player::Instance();
    auto* tournament = GameManager::TournamentLevel;
    if (!player || !tournament)
        return;
    post = Post::Running;
    rank = 0;
    auto moves = GameManager::Moves();
    moves.claimed = rules::MoveLog::Claim{"WIN", GameManager::CurrentScore};
    (void)player->SendScore(tournament->Tournament_id, GameManager::CurrentScore, moves.ToJson());
}

engine::Task<void> TournamentResults::Listen() {
    auto* player = Player::Instance();
    if (!player) {
        post = Post::Failed;
        co_return;
    }
    co_await engine::NextFrame();
    while (!player->ScoreBO() && !Player::IsOffline())
        co_await engine::NextFrame();
    const auto& answer = player->ScoreBO();
    if (!Player::IsOffline() && answer && (!answer->error || answer->error->empty())) {
        post = Post::Posted;
        rank = answer->rank;
        ShowStatus("");
        if (auto* line = gameObject().FindChild("Content/Panel/Rank");
            line && line->GetComponent<RankerLine>()) {
            line->GetComponent<RankerLine>()->Init(answer->rank, PlayerData::PlayerName(),
                                                   GameManager::CurrentScore, PlayerData::AvatarID(),
                                                   std::nullopt);
        }
        engine::Log::Debugf("TournamentResults: score {} posted, rank {}", GameManager::CurrentScore, rank);
        co_return;
    }
    post = Post::Failed;
    ShowStatus("tournament.post-score.error");
    auto* popup = PopupController::Instance();
    if (!popup)
        co_return;
    engine::Ref<TournamentResults> self(this);
    popup->Show(
        LocalizationManager::GetString("tournament.post-score.error"),
        LocalizationManager::GetString("tournament.post-score.retry"),
        [self] {
            if (!self)
                return;
            (void)self->StartRoutine([raw = self.Get()]() -> engine::Task<void> {
                raw->ShowStatus("tournament.post-score.sending");
                co_await engine::Delay(std::chrono::duration<double>(raw->RetrySeconds));
                raw->SendScore();
                co_await raw->Listen();
            });
        },
        LocalizationManager::GetString("tournament.post-score.cancel"),
        [] { Navigator::ResetStates({GameState::HOMETOURNOIS}); });
}

}  // namespace quillrun
