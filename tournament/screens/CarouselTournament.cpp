/*
 * Keeps one card per tournament in a horizontal row and lets the player drag between them.
 * Enabling the lobby launches the fetch; Update shows a loader or an offline notice until the list
 * is ready, then builds the cards, restores or picks a selection and places the row. offset_ is
 * the shared position: 0 centres the first card and -CardWidth the second. OnDrag moves it
 * directly, while SelectTournament sets from_ and target_, between which Update eases it once the
 * drag is over.
 */
#include "tournament/screens/CarouselTournament.hpp"

#include <algorithm>
#include <cmath>

#include "app/navigation/Navigator.hpp"
#include "catalogue/GameConfiguration.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/PointerEvent.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/ui/Button.hpp"
#include "play/GameManager.hpp"
#include "presentation/layout/SecondScrollRect.hpp"
#include "presentation/sound/AudioPlayer.hpp"
#include "tournament/screens/TournamentButtons.hpp"
#include "tournament/screens/TournamentCard.hpp"

namespace quillrun {

// A function-local static shared by all carousels. It is returned by reference because
// SelectTournament assigns through it, and ClearCards leaves it alone, so the choice outlives the
// cards.
std::shared_ptr<Tournament>& CarouselTournament::Selected() {
    static std::shared_ptr<Tournament> selected;
    return selected;
}

void CarouselTournament::Fields(engine::FieldVisitor& v) {
    v.Field("TournamentTemplate", TournamentTemplate)
        .Field("CardWidth", CardWidth)
        .Field("SnapSeconds", SnapSeconds);
}

engine::GameObject* CarouselTournament::Content() const {
    return gameObject().FindChild("Viewport/Content");
}

void CarouselTournament::SetLoader(bool shown) const {
    if (auto* loader = gameObject().FindChild("Loader"); loader && loader->ActiveSelf() != shown)
        loader->SetActive(shown);
}

// Matches by id rather than by pointer, so a tournament of an older list finds its counterpart
// among the current cards. Null when no card carries the id.
TournamentCard* CarouselTournament::Card(int tournamentId) const {
    for (const auto& card : cards_) {
        if (card && card->GetTournament() && card->GetTournament()->Tournament_id == tournamentId)
            return card.Get();
    }
    return nullptr;
}

void CarouselTournament::ShowWaiting() {
    // Before the fetch is launched the loader shows, whatever the connection. After a retry at
    // 10.0 s the notice stays away until 11.5 s, even if the device is still offline.
    const bool offline =
        fetched_ && GameConfiguration::IsOffLine() && engine::Clock::Current().Now() >= retryShownUntil_;
    SetLoader(!offline);
    if (auto* notice = gameObject().FindChild("Offline"); notice && notice->ActiveSelf() != offline)
        notice->SetActive(offline);
    // No PLAY that looks ready before there is a tournament to play.
    auto* parent = gameObject().Parent();
    // The button sits beside the carousel, so the search starts at the parent. Update shows it
    // again once a selected tournament is open.
    if (auto* tag = parent ? parent->GetComponentInChildren<GoToTournamentPreviewButtonTag>(true) : nullptr;
        tag && tag->gameObject().ActiveSelf())
        tag->gameObject().SetActive(false);
}

void CarouselTournament::Retry() {
    auto* configuration = GameConfiguration::Instance();
    if (!configuration)
        return;
    // Stopping comes first; in the other order the stop would hit the fetch just launched.
    configuration->StopFetchTournament();
    configuration->LaunchFetchTournament();
    retryShownUntil_ = engine::Clock::Current().Now() + kRetryShown;
}

void CarouselTournament::OnEnable() {
    SetLoader(true);
    if (auto* notice = gameObject().FindChild("Offline"))
        notice->SetActive(false);
    // OnEnable can run many times; the Connected test keeps one press from running Retry twice.
    if (auto* retry = gameObject().FindChild("Offline/Retry"); retry && !retry_.Connected()) {
        if (auto* button = retry->GetComponent<engine::Button>())
            retry_ = button->onClick.Connect([this] { Retry(); });
    }
    if (auto* content = Content())
        content->SetActive(false);
    // A list left from an earlier visit may still count as ready, so clearing the flag keeps
    // Update waiting until this visit has launched its own fetch.
    fetched_ = false;
    GameManager::CurrentGameMode = GameMode::TOURNAMENT;
    (void)StartRoutine([this]() -> engine::Task<void> {
        // Without a configuration the routine ends with fetched_ still false, and Update goes on
        // showing the loader.
        auto configuration = co_await GameConfiguration::WaitInitialization();
        if (!configuration)
            co_return;
        configuration->LaunchFetchTournament();
        // True means launched, not answered; Update asks TounamentIsReady for the answer.
        fetched_ = true;
    });
}

void CarouselTournament::OnDisable() {
    // The lobby keeps its cards while it is only covered (preview, account screen).
    if (Navigator::HasState({GameState::HOMETOURNOIS}))
        return;
    ClearCards();
}

void CarouselTournament::ClearCards() {
    // Destroys the card objects and puts the row back at the first card. A reference may already
    // be empty, hence the test before each Destroy.
    for (auto& card : cards_) {
        if (card)
            engine::GameObject::Destroy(card->gameObject());
    }
    cards_.clear();
    current_ = nullptr;
    offset_ = target_ = from_ = 0;
}

// Builds the card of the first list entry that has none yet. Card i belongs to list[i], an order
// the stale check in Update and the positions of the row rely on. After a failure cards_ is
// unchanged, so the next Update tries the same entry again.
void CarouselTournament::CreateNextTournamentCard() {
    auto* content = Content();
    const auto& list = GameConfiguration::Tournaments();
    if (!content || cards_.size() >= list.size())
        return;
    auto made = engine::SceneManager::Current().Instantiate(TournamentTemplate, content);
    if (!made) {
        engine::Log::Errorf("CarouselTournament: {}", made.Error());
        return;
    }
    auto* card = made.Value()->GetComponent<TournamentCard>();
    if (!card) {
        engine::Log::Errorf("CarouselTournament: {} holds no TournamentCard", TournamentTemplate.name);
        // The instance is not in cards_ yet, so ClearCards could not reach it later.
        engine::GameObject::Destroy(*made.Value());
        return;
    }
    // Init has to come before the append: cards_.size() is still the index of the new card here.
    card->Init(CardWidth, list[cards_.size()]);
    cards_.emplace_back(card);
}

// Starts the move of the row to a card and, with selectFirstLevel, makes its tournament the
// selected one. A card that is not in cards_ changes nothing.
void CarouselTournament::SelectTournament(TournamentCard& card, bool selectFirstLevel, float animDuration) {
    auto it = std::find_if(cards_.begin(), cards_.end(), [&card](const auto& c) { return c.Get() == &card; });
    if (it == cards_.end())
        return;
    from_ = offset_;
    // The card at index 2 with a width of 1080 gives a target of -2160, which brings it to the
    // centre.
    target_ = -static_cast<float>(it - cards_.begin()) * CardWidth;
    // snapTime_ is progress from 0 to 1, not seconds. Starting at 1 makes the next Update outside
    // a drag put the row straight on the target.
    snapTime_ = animDuration <= 0 ? 1 : 0;
    // Update divides by SnapSeconds, so a positive duration is stored there and stays for later
    // snaps; zero or less leaves it unchanged.
    SnapSeconds = animDuration > 0 ? animDuration : SnapSeconds;
    current_ = &card;
    if (selectFirstLevel) {
        // GameManager receives a raw pointer, so Selected() must take its share of the ownership
        // first.
        Selected() = card.GetTournament();
        GameManager::SetSelectedLevel(Selected().get());
        if (!_secondScrolRect)
            _secondScrolRect = gameObject().GetComponent<SecondScrollRect>();
        if (_secondScrolRect)
            _secondScrolRect->OtherScrollRect = card.ScrollRect();
    }
}

int CarouselTournament::SnapIndex(float offset, float velocity) const {
    if (cards_.empty())
        return -1;
    // The travel the fling would still make, as the level carousel predicts it.
    const float travel = velocity * (std::abs(velocity) / 10000.0f / 0.135f);
    const float landing = offset + travel;
    int best = 0;
    float bestDistance = INFINITY;
    for (size_t i = 0; i < cards_.size(); ++i) {
        float distance = std::abs(-static_cast<float>(i) * CardWidth - landing);
        // The strict comparison gives a tie to the lower index. A landing beyond either end
        // settles on the end card.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool CarouselTournament::OnBeginDrag(const engine::PointerEvent& e) {
    if (!_secondScrolRect)
        _secondScrolRect = gameObject().GetComponent<SecondScrollRect>();
    // A vertical drag scrolls the centred card's ranking; the carousel stays where it is.
    const bool relayed = _secondScrolRect && _secondScrolRect->OtherScrollRect &&
                         SecondScrollRect::HandsOver(false, std::abs(e.position.x - e.pressPosition.x),
                                                     std::abs(e.position.y - e.pressPosition.y));
    if (relayed)
        return false;
    // Set only when the carousel takes the drag; a relayed one leaves a running snap undisturbed.
    dragging_ = true;
    velocity_ = 0;
    return true;
}

void CarouselTournament::OnDrag(const engine::PointerEvent& e) {
    offset_ += e.delta.x;
    lastDragFrame_ = engine::Clock::Current().FrameCount();
    // The floor of one millisecond avoids a division by zero. A delta of 16 in a frame of 0.016 s
    // gives a speed of 1000.
    const float dt = std::max(1e-3f, engine::Clock::Current().DeltaTime());
    velocity_ = e.delta.x / dt;
}

void CarouselTournament::OnEndDrag(const engine::PointerEvent&) {
    dragging_ = false;
    // Has to read velocity_ before it is cleared below.
    int index = SnapIndex(offset_, velocity_);
    velocity_ = 0;
    if (index < 0)
        return;
    // Read before SelectTournament replaces current_, so that the sound plays only when the drag
    // ends on another card.
    TournamentCard* before = current_.Get();
    TournamentCard* chosen = cards_[static_cast<size_t>(index)].Get();
    if (!chosen)
        return;
    SelectTournament(*chosen, true, 0.3f);
    if (chosen != before)
        AudioPlayer::PlaySound(Clip::HOME_SCROLL);
}

void CarouselTournament::Update() {
    auto* content = Content();
    if (!content)
        return;
    if (!fetched_ || !GameConfiguration::TounamentIsReady()) {
        if (content->ActiveSelf())
            content->SetActive(false);
        ShowWaiting();
        return;
    }
    if (auto* notice = gameObject().FindChild("Offline"); notice && notice->ActiveSelf())
        notice->SetActive(false);
    const auto& list = GameConfiguration::Tournaments();
    // A new list (another fetch) replaces the cards.
    bool stale = cards_.size() > list.size();
    for (size_t i = 0; !stale && i < cards_.size(); ++i)
        stale = !cards_[i] || cards_[i]->GetTournament() != list[i];
    if (stale)
        ClearCards();
    // One card per frame spreads the cost of building. With three tournaments, three updates
    // create cards and the fourth goes on to select and lay them out.
    if (cards_.size() < list.size()) {
        CreateNextTournamentCard();
        return;
    }
    auto* parent = gameObject().Parent();
    auto* tag = parent ? parent->GetComponentInChildren<GoToTournamentPreviewButtonTag>(true) : nullptr;
    if (tag && Selected()) {
        if (auto* button = tag->Button())
            button->interactable = true;
        const bool open = Selected()->TimeLeft() > 0 && Selected()->Closed == 0;
        if (tag->gameObject().ActiveSelf() != open)
            tag->gameObject().SetActive(open);
    }
    SetLoader(false);
    // After a new list Selected() can still hold an object of the old one. Selecting again
    // replaces it with the object the cards show.
    bool selectedShown = Selected() && std::any_of(cards_.begin(), cards_.end(), [](const auto& card) {
                             return card && card->GetTournament() == Selected();
                         });
    if (!selectedShown && !cards_.empty()) {
        // The tournament chosen before a new list keeps its place when the list still has it.
        TournamentCard* again = Selected() ? Card(Selected()->Tournament_id) : nullptr;
        SelectTournament(again ? *again : *cards_.front(), true, 0.3f);
    }
    if (!content->ActiveSelf())
        content->SetActive(true);
    // A pointer held still before its release flings nothing.
    if (dragging_ && engine::Clock::Current().FrameCount() > lastDragFrame_ + 1)
        velocity_ = 0;
    // During a drag OnDrag owns offset_. Afterwards a frame of 0.03 s with a snap of 0.3 s adds
    // 0.1 to the progress; the floor of 0.01 guards against a zero SnapSeconds.
    if (!dragging_) {
        snapTime_ =
            std::min(1.0f, snapTime_ + engine::Clock::Current().DeltaTime() / std::max(0.01f, SnapSeconds));
        offset_ = from_ + (target_ - from_) * engine::Evaluate(engine::Ease::OutCubic, snapTime_);
    }
    for (size_t i = 0; i < cards_.size(); ++i) {
        if (!cards_[i])
            continue;
        auto& rect = cards_[i]->transform();
        rect.SetAnchoredPosition({offset_ + static_cast<float>(i) * CardWidth, rect.AnchoredPosition().y});
        // Cards away from the centre shrink, as the level carousel's do.
        const float distance = std::abs(offset_ + static_cast<float>(i) * CardWidth);
        // A card 200 away has scale 0.8. The floor takes over from 380, so a direct neighbour at
        // 1080 stays at 0.62 instead of turning negative.
        const float scale = std::max(0.62f, 1.0f - distance / 1000.0f);
        rect.localScale = {scale, scale};
    }
}

}  // namespace quillrun
