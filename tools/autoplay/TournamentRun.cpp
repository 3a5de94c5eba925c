/*
 * Drives a tournament through its screens as a state machine stepped by the engine's BeforeUpdate
 * event. A frame first plays one queued input step, and the current phase is looked at only once
 * the hand has nothing left, so no phase acts in the middle of its own gesture. Start must be
 * called first, because Idle does nothing. From the lobby a claim branches off to its button,
 * while a game goes on through preview, account and play to the score post. Finish stores the
 * values that ResultLine prints.
 */
#include "tools/autoplay/TournamentRun.hpp"

#include <fmt/format.h>

#include "app/navigation/Navigator.hpp"
#include "catalogue/GameConfiguration.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "player/PlayerData.hpp"
#include "tools/autoplay/AutoPlayer.hpp"
#include "tournament/screens/CarouselTournament.hpp"
#include "tournament/screens/TournamentButtons.hpp"
#include "tournament/screens/TournamentCard.hpp"
#include "tournament/screens/TournamentResults.hpp"

namespace quillrun::autoplay {
namespace {
// Frames a screen is given to open (its animation) before it is touched.
constexpr int kOpenFrames = 40;
// Frames the lobby may take to list the tournaments; the network is met in real time.
constexpr int kLobbyFrames = 60 * 30;
// Frames the score post and the account answer may take.
constexpr int kAnswerFrames = 60 * 30;

engine::Vec2 Centre(const engine::GameObject& object) {
    auto rect = object.transform().WorldRect();
    return {rect.x + rect.w / 2, rect.y + rect.h / 2};
}

// Objects inactive in the hierarchy are passed over, so a hidden screen's button is not found. The
// result is null when no active one exists, which callers take as "not there yet".
template <typename T>
T* Find() {
    for (auto* found : engine::World::Current().FindObjectsOfType<T>()) {
        if (found->gameObject().ActiveInHierarchy())
            return found;
    }
    return nullptr;
}
}  // namespace

TournamentRun::TournamentRun(engine::Engine& engine, AutoPlayer& player, Goal goal, int tournamentId,
                             std::string name)
    : player_(player), goal_(goal), tournamentId_(tournamentId), name_(std::move(name)) {
    frame_ = engine.BeforeUpdate.Connect([this] { Frame(); });
}

TournamentRun::~TournamentRun() = default;

// The results statics are reset before the lobby opens because Posting later reads LastPost and
// LastRank from the same class.
void TournamentRun::Start() {
    TournamentResults::ResetStatics();
    Navigator::ResetStates({GameState::HOMETOURNOIS});
    phase_ = Phase::Lobby;
    waited_ = 0;
}

std::string TournamentRun::ResultLine() const {
    return fmt::format("result: {} tournament={} score={} rank={}", won_ ? "WIN" : "GAME_OVER", tournamentId_,
                       score_, rank_);
}

// The centre is read once, when the tap is queued. The press and release land there even if the
// object moves meanwhile, hence the waits for screens to settle before a tap.
void TournamentRun::Tap(engine::GameObject& object) {
    engine::Vec2 at = Centre(object);
    hand_.Clear();
    hand_.Tap(at);
}

void TournamentRun::Drag(engine::Vec2 from, engine::Vec2 to) {
    hand_.Clear();
    // Held still before the release, so the carousel sees no fling.
    hand_.Drag(from, to, 20, 4);
}

// The score is copied now, so ResultLine keeps it if CurrentScore changes later. rank_ is not
// touched here: Posting sets it before calling, and on the other paths it stays 0.
void TournamentRun::Finish(bool won) {
    won_ = won;
    score_ = GameManager::CurrentScore;
    phase_ = Phase::Done;
}

void TournamentRun::Frame() {
    if (phase_ == Phase::Idle || phase_ == Phase::Done)
        return;
    // Frames that play input are not counted in waited_, so a wait starts after the gesture ends.
    // The carousel drag takes 26 frames (press, 20 moves, 4 holds, release), none of them counted.
    if (hand_.PlayNext())
        return;
    ++waited_;
    switch (phase_) {
        case Phase::Lobby: {
            auto* carousel = Find<CarouselTournament>();
            auto* card = carousel ? carousel->Card(tournamentId_) : nullptr;
            // A missing carousel and a missing card are treated alike: the lobby may still be
            // loading, so the run keeps looking until 1800 idle frames have passed.
            if (!card) {
                if (waited_ > kLobbyFrames) {
                    engine::Log::Warningf("TournamentRun: the lobby lists no tournament {}", tournamentId_);
                    std::printf("tournament %d: not in the lobby\n", tournamentId_);
                    Finish(false);
                }
                return;
            }
            if (carousel->Current() != card) {
                // Drags start at idle counts that are multiples of 40, which leaves the carousel
                // time to settle between them. Ten drags are allowed; the eleventh attempt gives
                // up.
                if (waited_ % kOpenFrames != 0)
                    return;
                if (++attempts_ > 10) {
                    engine::Log::Warningf("TournamentRun: the card of tournament {} cannot be centred",
                                          tournamentId_);
                    Finish(false);
                    return;
                }
                // Drag the row by the cards between the centred one and this one.
                int from = 0, to = 0;
                const auto& cards = carousel->Cards();
                for (size_t i = 0; i < cards.size(); ++i) {
                    if (cards[i].Get() == carousel->Current())
                        from = static_cast<int>(i);
                    if (cards[i].Get() == card)
                        to = static_cast<int>(i);
                }
                engine::Vec2 start = Centre(carousel->gameObject());
                // A drag covers 0.8 of one card's width however far away the card is, so a distant
                // card takes several attempts. A target at a higher index is reached by dragging
                // left: with CardWidth 300 the offset is -240.
                const float step = (to > from ? -1.0f : 1.0f) * carousel->CardWidth * 0.8f;
                Drag(start, start + engine::Vec2{step, 0});
                return;
            }
            // A claim is judged on the list as the lobby settles it (rewards fetched and ordered),
            // as a player sees it, not on the first cards drawn before the rewards arrive.
            if (goal_ == Goal::Claim && !GameConfiguration::TounamentIsReady())
                waited_ = 0;
            // For a claim the count restarts on each frame the list is not ready, so the button is
            // looked for 40 idle frames after it becomes ready.
            if (waited_ < kOpenFrames)
                return;
            if (goal_ == Goal::Claim) {
                if (auto* claim = card->ClaimButton()) {
                    Tap(*claim);
                    phase_ = Phase::Claiming;
                    waited_ = 0;
                } else {
                    std::printf("claim: tournament %d offers nothing to claim\n", tournamentId_);
                    engine::Log::Debugf("TournamentRun: tournament {} offers nothing to claim",
                                        tournamentId_);
                    phase_ = Phase::Done;
                }
                return;
            }
            auto* tag = Find<GoToTournamentPreviewButtonTag>();
            // The limit uses the same count that began in Start, so idle frames spent listing and
            // centring the card are part of it.
            if (!tag) {
                if (waited_ > kLobbyFrames) {
                    std::printf("tournament %d: cannot be played (closed or ended)\n", tournamentId_);
                    Finish(false);
                }
                return;
            }
            // The phase changes as soon as the tap is queued, but the Preview case first runs
            // after its three steps have been played.
            Tap(tag->gameObject());
            phase_ = Phase::Preview;
            waited_ = 0;
            return;
        }
        case Phase::Preview: {
            if (!Navigator::HasState({GameState::TOURNOIS_PREVIEW}) || waited_ < kOpenFrames)
                return;
            // Without an active button the phase stays as it is, and the search is repeated on the
            // next frame.
            if (auto* play = Find<PlayTournamentButton>()) {
                Tap(play->gameObject());
                phase_ = Phase::Account;
                waited_ = 0;
            }
            return;
        }
        case Phase::Account: {
            // Pressing play can lead to three places: straight into the game, to the store, which
            // is reported as too few coins, or to the account form, which is filled in below.
            if (Navigator::HasState({GameState::IN_GAME})) {
                player_.FollowGame();
                phase_ = Phase::Playing;
                return;
            }
            if (Navigator::HasState({GameState::STORE})) {
                std::printf("tournament %d: not enough coins to enter\n", tournamentId_);
                Finish(false);
                return;
            }
            if (!Navigator::HasState({GameState::CREATE_USER}) || waited_ < kOpenFrames)
                return;
            auto* field = Find<engine::InputField>();
            // The name field and the Validate button are looked up under one parent. Nothing is
            // queued until both exist; until then the next frame tries again.
            auto* root = field ? field->gameObject().Parent() : nullptr;
            auto* validate = root ? root->FindChild("Validate") : nullptr;
            if (!field || !validate)
                return;
            // Focus the name, type it, then confirm.
            const engine::Vec2 at = Centre(field->gameObject());
            // Both centres are taken before any step is played, so the second tap relies on the
            // form staying in place while the name is typed.
            const engine::Vec2 ok = Centre(*validate);
            hand_.Clear();
            hand_.Tap(at);
            hand_.Wait();
            hand_.Type(name_);
            hand_.Wait();
            hand_.Wait();
            hand_.Tap(ok);
            phase_ = Phase::AccountWait;
            waited_ = 0;
            return;
        }
        case Phase::AccountWait: {
            // Entering the game is checked before the form's message, so an accepted account is
            // never reported as refused.
            if (Navigator::HasState({GameState::IN_GAME})) {
                player_.FollowGame();
                phase_ = Phase::Playing;
                return;
            }
            auto* field = Find<engine::InputField>();
            auto* result = field && field->gameObject().Parent()
                               ? field->gameObject().Parent()->FindChild("Result")
                               : nullptr;
            // A hidden Result object or an empty text means no answer yet. Visible, non-empty text
            // is taken as the reason for a refusal.
            auto* label = result && result->ActiveSelf() ? result->GetComponent<engine::Label>() : nullptr;
            if (label && !label->Text().empty()) {
                std::printf("account: refused: %s\n", label->Text().c_str());
                Finish(false);
                return;
            }
            if (waited_ > kAnswerFrames) {
                std::printf("account: no answer\n");
                Finish(false);
            }
            return;
        }
        case Phase::Playing:
            if (!player_.Finished())
                return;
            // A lost game skips Posting and ends at once with rank 0.
            if (player_.GetOutcome() != AutoPlayer::Outcome::Win) {
                Finish(false);
                return;
            }
            phase_ = Phase::Posting;
            waited_ = 0;
            return;
        case Phase::Posting: {
            const auto post = TournamentResults::LastPost();
            if (post == TournamentResults::Post::Posted || post == TournamentResults::Post::Failed ||
                waited_ > kAnswerFrames) {
                // The win was settled in Playing, so a failed or overdue post still finishes as
                // won and costs just the rank, which is reported as 0.
                rank_ = post == TournamentResults::Post::Posted ? TournamentResults::LastRank() : 0;
                Finish(true);
            }
            return;
        }
        case Phase::Claiming:
            // The claim's answer pays; the run goes on for its frames.
            return;
        default:
            return;
    }
}

}  // namespace quillrun::autoplay
