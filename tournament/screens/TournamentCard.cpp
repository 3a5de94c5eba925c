/*
 * Turns one tournament into a lobby card. Init stores the tournament, fills the texts and ranking
 * lines, and picks a state; one of two setup methods then shows the sections that belong to it.
 * After that, Update renews the countdown until the tournament ends, and a press on the claim
 * button runs AcceptReward, which waits over several frames for the answer. Children are found by
 * path, and absent ones are skipped.
 */
#include "tournament/screens/TournamentCard.hpp"

#include <chrono>

#include "app/popups/PopupController.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/core/Log.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "platform/clock/SystemClock.hpp"
#include "player/Player.hpp"
#include "player/PlayerData.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "tournament/screens/RankerLine.hpp"

namespace quillrun {
namespace {
// Whole seconds since the epoch, the unit End_date is compared in.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(platform::SystemClock::Now().time_since_epoch())
        .count();
}
}  // namespace

void TournamentCard::Fields(engine::FieldVisitor& v) {
    v.Field("RankerLineTemplate", RankerLineTemplate).Field("MaxLines", MaxLines);
}

void TournamentCard::Show(const char* path, bool shown) const {
    if (auto* child = gameObject().FindChild(path))
        child->SetActive(shown);
}

void TournamentCard::SetText(const char* path, const std::string& text) const {
    if (auto* child = gameObject().FindChild(path)) {
        if (auto* label = child->GetComponent<engine::Label>())
            label->SetText(text);
    }
}

// Gives an empty string when the timer or its label is absent.
std::string TournamentCard::TimerText() const {
    if (auto* child = gameObject().FindChild("Timer/Text")) {
        if (auto* label = child->GetComponent<engine::Label>())
            return label->Text();
    }
    return {};
}

// Looks at the whole chain of parents: a claim button that is active itself still gives null while
// Gift is hidden.
engine::GameObject* TournamentCard::ClaimButton() const {
    auto* button = gameObject().FindChild("Gift/Claim");
    return button && button->ActiveInHierarchy() ? button : nullptr;
}

// Needs a tournament that is not null, since it is dereferenced at once. Call it on a fresh card:
// it adds ranking lines and does not remove earlier ones. The shared pointer keeps the tournament
// alive if the list is replaced.
void TournamentCard::Init(float width, std::shared_ptr<Tournament> tournament) {
    tournament_ = std::move(tournament);
    auto& t = *tournament_;
    // The list scrolls only through the carousel, which hands it the vertical drags: switched
    // on, it would take the horizontal ones too.
    scrollRect_ = gameObject().GetComponentInChildren<engine::ScrollRect>(true);
    if (scrollRect_)
        scrollRect_->SetEnabled(false);
    auto& rect = transform();
    rect.SetSizeWithCurrentAnchors(0, width);
    // The preferred width is set as well, so that a layout group works with the same width the
    // carousel uses for its steps.
    if (auto* element = gameObject().GetComponent<engine::LayoutElement>())
        element->preferredWidth = width;

    std::string title;
    if (t.Name)
        title = t.Name->ForISOLanguageName(LocalizationManager::GetSystemIsoLanguage(true));
    // Covers both a tournament without a name and a name with no text for the language. With 40
    // cards the title becomes 40 followed by the translated word for cards.
    if (title.empty())
        title = std::to_string(t.TotalCards()) + " " + LocalizationManager::GetString("game.card.plural");
    SetText("Header/Title", title);
    InitTime();
    SetText("Description", FillText(LocalizationManager::GetString("tournament.special-cards-details"),
                                    {std::to_string(t.TotalCards()), std::to_string(t.SpecialCardCount())}));
    SetText("Price/Amount", std::to_string(t.PriceFirst()));

    const std::string me = PlayerData::PlayerName();
    // value_or hands over a copy, so sorting leaves the tournament's own ranking in its order; an
    // absent ranking acts as an empty one.
    RankingView view = BuildRanking(t.Ranking.value_or(std::vector<Rank>{}), me);
    ranks_ = view.lines;
    if (auto* container = gameObject().FindChild("Ranks/Content")) {
        int shown = 0;
        for (const auto& rank : ranks_) {
            // The count is compared before it grows: a MaxLines of 3 lets three lines through and
            // stops at the fourth. ranks_ still holds the full ranking.
            if (shown++ >= MaxLines)
                break;
            auto made = engine::SceneManager::Current().Instantiate(RankerLineTemplate, container);
            if (!made) {
                engine::Log::Errorf("TournamentCard: {}", made.Error());
                // Gives up on the remaining lines, so a broken template is logged once instead of
                // for every rank.
                break;
            }
            if (auto* line = made.Value()->GetComponent<RankerLine>()) {
                std::optional<gamelevel::Theme> theme;
                // The theme marks the player's own line; the others get none and fall back to the
                // medal colours.
                if (!me.empty() && rank.U == me)
                    theme = t.Theme();
                line->Init(rank, theme);
            }
        }
    }
    // An empty ranking says so instead of showing a blank panel.
    Show("Ranks/Empty", ranks_.empty());
    // Must be set before the setup below, because SetupTournamentFinish chooses its sections from
    // state_.
    state_ = StateOf(t, me);
    if (state_ == CardState::Open)
        SetupCurrentTournament();
    else
        SetupTournamentFinish();
    // The header takes the tournament's colour.
    for (const char* name : {"Header", "HeaderBase"}) {
        if (auto* header = gameObject().FindChild(name)) {
            if (auto* image = header->GetComponent<engine::Image>()) {
                // A colour text that cannot be parsed leaves the image as the layout made it.
                if (auto colour = engine::Color::FromHtml(t.Game_color))
                    image->color = *colour;
            }
        }
    }
}

// Layout of a running tournament: the price, the ranking and, if needed, the player's own line
// below it.
void TournamentCard::SetupCurrentTournament() {
    const std::string me = PlayerData::PlayerName();
    RankingView view = BuildRanking(tournament_->Ranking.value_or(std::vector<Rank>{}), me);
    Show("Price", true);
    Show("Gift", false);
    Show("FinalRank", false);
    // The own line also shows when the list is cut before the player's place.
    std::optional<Rank> own = view.own;
    if (!own && !me.empty()) {
        // BuildRanking supplies an own line only from rank 10 on. With a MaxLines of 5, a player
        // ranked 7th at index 6 would appear nowhere; the search from index 5 finds that line. The
        // max keeps a negative MaxLines from turning into a huge index.
        for (size_t i = static_cast<size_t>(std::max(0, MaxLines)); i < view.lines.size(); ++i) {
            if (view.lines[i].U == me) {
                own = view.lines[i];
                break;
            }
        }
    }
    Show("CurrentLine", own.has_value());
    if (own) {
        if (auto* line = gameObject().FindChild("CurrentLine"); line && line->GetComponent<RankerLine>())
            line->GetComponent<RankerLine>()->Init(*own, tournament_->Theme());
    }
}

void TournamentCard::SetupTournamentFinish() {
    const std::string me = PlayerData::PlayerName();
    Show("CurrentLine", false);
    // A reward shows the gift and the final rank, a ranking without reward the final rank alone,
    // and neither of them the price.
    Show("Gift", state_ == CardState::ClosedRewarded);
    Show("FinalRank", state_ == CardState::ClosedRewarded || state_ == CardState::ClosedRanked);
    Show("Price", state_ == CardState::ClosedUnranked);
    auto* final = gameObject().FindChild("FinalRank");
    auto* line = final ? final->GetComponentInChildren<RankerLine>(true) : nullptr;
    if (state_ == CardState::ClosedRewarded) {
        // Dereferencing is allowed because StateOf returns ClosedRewarded only when Reward is set.
        const auto& reward = *tournament_->Reward;
        SetText("Gift/Amount", "+" + std::to_string(reward.reward));
        // The reward brings rank and score but no name or avatar, so those come from the player's
        // data.
        if (line)
            line->Init(reward.rank, me, reward.score, PlayerData::AvatarID(), std::nullopt);
        if (auto* claim = gameObject().FindChild("Gift/Claim")) {
            claim->SetActive(true);
            if (auto* button = claim->GetComponent<engine::Button>()) {
                // Clearing first leaves a single claim per press, even if the setup runs again.
                button->onClick.RemoveAllListeners();
                // The amount is copied into the listener, so it does not depend on Reward, which a
                // successful claim resets.
                button->onClick.AddListener(
                    [self = engine::Ref<TournamentCard>(this), amount = reward.reward] {
                        if (self)
                            self->AcceptReward(amount);
                    });
            }
        }
    } else if (state_ == CardState::ClosedRanked && line) {
        if (const Rank* rank = tournament_->Rank(me))
            line->Init(*rank, std::nullopt);
    }
}

// Decides between countdown and finished. Init calls it once, and UpdateTime calls it again when
// the end passes.
void TournamentCard::InitTime() {
    if (!tournament_)
        return;
    // A tournament closed before its end date is over too: no countdown to a play it refuses.
    tournamentEnd_ = tournament_->Closed == 1 || HasEnded(tournament_->End_date, Now());
    auto* timer = gameObject().FindChild("Timer/Text");
    auto* label = timer ? timer->GetComponent<engine::Label>() : nullptr;
    if (tournamentEnd_) {
        if (label) {
            label->SetText(LocalizationManager::GetString("tournament.finished"));
            label->color = engine::Color{0, 0, 0, 1};
        }
        // Only the image of the pill is switched off; the object stays active because the finished
        // text is its child.
        if (auto* pill = gameObject().FindChild("Timer")) {
            if (auto* image = pill->GetComponent<engine::Image>())
                image->SetEnabled(false);
        }
        return;
    }
    // Read once per countdown, so the update in each frame needs no translation lookups.
    texts_ = CountdownTexts::Localized();
    UpdateTime();
}

void TournamentCard::UpdateTime() {
    const auto now = Now();
    // Called only while tournamentEnd_ is false, so a difference means the end has just passed.
    // InitTime then takes its finished branch, which does not come back here, so the two calls
    // cannot loop.
    if (HasEnded(tournament_->End_date, now) != tournamentEnd_) {
        InitTime();
        return;
    }
    SetText("Timer/Text", FormatCountdown(static_cast<std::int64_t>(tournament_->End_date) - now, texts_));
}

void TournamentCard::Update() {
    // Once the end is recorded the label is left alone, and the finished text stays.
    if (tournament_ && !tournamentEnd_)
        UpdateTime();
}

// Claims the reward and adds the coins only after the claim has succeeded. Without a player or a
// tournament nothing happens and the button stays usable.
void TournamentCard::AcceptReward(int price) {
    auto* player = Player::Instance();
    if (!player || !tournament_)
        return;
    auto* claim = gameObject().FindChild("Gift/Claim");
    auto* button = claim ? claim->GetComponent<engine::Button>() : nullptr;
    // Blocks a second press while the answer is pending; the failure path below enables the button
    // again.
    if (button)
        button->interactable = false;
    // A missing reward is claimed with score 0.
    const int score = tournament_->Reward ? tournament_->Reward->score : 0;
    (void)player->ClaimReward(tournament_->Tournament_id, score);
    (void)StartRoutine([this, price]() -> engine::Task<void> {
        // The first look at the result comes a frame after the claim; from then on it is polled
        // once per frame.
        co_await engine::NextFrame();
        while (!Player::CurrentClaimDone())
            co_await engine::NextFrame();
        // Looked up again after the wait instead of carrying the earlier pointer across frames.
        auto* claimObject = gameObject().FindChild("Gift/Claim");
        if (Player::CurrentClaimSucceeded()) {
            Wallet::Collect(price);
            engine::Log::Debugf("TournamentCard: reward of tournament {} claimed: {} coins",
                                tournament_->Tournament_id, price);
            // Paid once: the card no longer offers it.
            tournament_->Reward.reset();
            // The tournament object is shared, so a card built from it later finds no reward
            // either and takes one of the other closed layouts.
            if (claimObject)
                claimObject->SetActive(false);
            co_return;
        }
        if (auto* popup = PopupController::Instance())
            popup->Show(LocalizationManager::GetString("tournament.claim-reward.error"));
        // After a failure Reward is still set and the listener still attached, so enabling the
        // button is enough for another try.
        if (claimObject) {
            if (auto* b = claimObject->GetComponent<engine::Button>())
                b->interactable = true;
        }
    });
}

}  // namespace quillrun
