/*
 * Fills the tournament half of the results screen and follows the score post to its answer.
 * Install hooks Show into WinOverlay. Show adds a ranking line with a locally worked-out place,
 * starts the post and hands its task to Await, which runs as a routine of the overlay. Await then
 * writes the backend's place, or offers a popup whose retry sends the kept post and enters Await
 * again. The outcome lives in file-level variables, so LastPost and LastRank can still be read
 * once the overlay is gone.
 */
#include "tournament/screens/TournamentResults.hpp"

#include "app/navigation/Navigator.hpp"
#include "app/popups/PopupController.hpp"
#include "engine/core/Log.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "player/Player.hpp"
#include "player/PlayerData.hpp"
#include "player/backend/ScoreClient.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "tournament/results/WinOverlay.hpp"
#include "tournament/screens/RankerLine.hpp"

namespace quillrun {
namespace {
TournamentResults::Post post = TournamentResults::Post::None;
int rank = 0;

// Null both when there is no ranking object and when it holds no RankerLine, so callers need a
// single test.
RankerLine* LineOf(const engine::Ref<engine::GameObject>& ranking) {
    return ranking ? ranking->GetComponentInChildren<RankerLine>(true) : nullptr;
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

void TournamentResults::Install() {
    WinOverlay::TournamentResults() = [](WinOverlay& overlay, std::vector<engine::Ref<ScoreItem>>& lines) {
        return Show(overlay, lines);
    };
}

// An empty key blanks the label without a lookup, which is how a successful post clears the
// "sending" text. Without a ranking or a Status label nothing happens. The key is dereferenced, so
// it must not be null.
void TournamentResults::ShowStatus(const engine::Ref<engine::GameObject>& ranking, const char* key) {
    auto* status = ranking ? ranking->FindChild("Status") : nullptr;
    if (auto* label = status ? status->GetComponent<engine::Label>() : nullptr)
        label->SetText(*key ? LocalizationManager::GetString(key) : std::string());
}

engine::Task<void> TournamentResults::Show(WinOverlay& overlay, std::vector<engine::Ref<ScoreItem>>&) {
    auto* tournament = GameManager::TournamentLevel;
    engine::Ref<engine::GameObject> ranking;
    // Without a container, or when instantiation fails, ranking stays empty and the score is still
    // posted, just without a line to show it.
    if (overlay.ScoreItemsContainer) {
        auto made = engine::SceneManager::Current().Instantiate(overlay.RankingTemplate,
                                                                overlay.ScoreItemsContainer.Get());
        if (made)
            ranking = made.Value();
        else
            engine::Log::Errorf("TournamentResults: {}", made.Error());
    }
    // A provisional place, filled in before the checks below so that it shows even when no post
    // can be made.
    if (auto* line = LineOf(ranking); line && tournament)
        line->Init(tournament->CalculateNewRank(GameManager::CurrentScore), std::nullopt);
    if (!tournament || !Player::Instance()) {
        post = Post::Failed;
        co_return;
    }
    post = Post::Running;
    rank = 0;
    ShowStatus(ranking, "tournament.post-score.sending");
    // A local copy: the claim is added to what is sent, not to the log GameManager holds.
    auto moves = GameManager::Moves();
    moves.claimed = rules::MoveLog::Claim{"WIN", GameManager::CurrentScore};
    auto sending =
        ScoreClient::SendScore(tournament->Tournament_id, GameManager::CurrentScore, moves.ToJson());
    // The wait belongs to the screen: it stops when the screen closes; the post goes on.
    (void)overlay.StartRoutine(
        [overlay = engine::Ref<WinOverlay>(&overlay), ranking, sending]() -> engine::Task<void> {
            co_await Await(overlay, ranking, sending);
        });
}

engine::Task<void> TournamentResults::Await(engine::Ref<WinOverlay> overlay,
                                            engine::Ref<engine::GameObject> ranking,
                                            engine::Task<ScorePostResult> sending) {
    const ScorePostResult result = co_await sending;
    if (result.Posted()) {
        post = Post::Posted;
        // Stays 0 when the post was acknowledged without an answer attached.
        rank = result.answer ? result.answer->rank : 0;
        ShowStatus(ranking, "");
        // The backend's place replaces the one worked out from the downloaded ranking.
        if (auto* line = LineOf(ranking))
            line->Init(rank, PlayerData::PlayerName(), GameManager::CurrentScore, PlayerData::AvatarID(),
                       std::nullopt);
        engine::Log::Debugf("TournamentResults: score {} posted, rank {}", GameManager::CurrentScore, rank);
        co_return;
    }
    post = Post::Failed;
    ShowStatus(ranking, "tournament.post-score.error");
    auto* popup = PopupController::Instance();
    // With no popup there is no retry, and the state stays Failed.
    if (!popup)
        co_return;
    popup->Show(
        LocalizationManager::GetString("tournament.post-score.error"),
        LocalizationManager::GetString("tournament.post-score.retry"),
        [overlay, ranking, sent = result.sent] {
            // The popup can outlive the results screen; a retry pressed after that sends nothing.
            if (!overlay)
                return;
            (void)overlay->StartRoutine([overlay, ranking, sent]() -> engine::Task<void> {
                // Set before the delay, so LastPost already reports Running during the two seconds
                // of waiting.
                post = Post::Running;
                ShowStatus(ranking, "tournament.post-score.sending");
                co_await engine::Delay(kRetryWait);
                // The very post that is kept: the backend sees one try, never two.
                co_await Await(overlay, ranking, ScoreClient::Send(sent));
            });
        },
        LocalizationManager::GetString("tournament.post-score.cancel"),
        [] { Navigator::ResetStates({GameState::HOMETOURNOIS}); });
}

}  // namespace quillrun
