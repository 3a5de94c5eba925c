/*
 * Runs the bin that discards the card on offer, free while FreeJokerCount lasts and for coins
 * after that. OnEnable loads the count from the tournament or the level, and Update mirrors it
 * each frame in the label, badge, price and picture. A click wired up in Start goes through
 * TrashIt to Trash, which checks the card and session, takes the payment, makes the move in the
 * session and then animates it.
 */
#include "play/TrashJokerButton.hpp"

#include "economy/wallet/Wallet.hpp"
#include "engine/core/Log.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterSpawn.hpp"
#include "play/WordList.hpp"
#include "play/detail/Space.hpp"

namespace quillrun {

using namespace std::chrono_literals;

void TrashJokerButton::Fields(engine::FieldVisitor& v) {
    v.Field("CountLabel", CountLabel)
        .Field("CounterWidget", CounterWidget)
        .Field("PriceWidget", PriceWidget)
        .Field("BinImage", BinImage)
        .Field("TrashOpenImage", TrashOpenImage)
        .Field("ClosedTrashImage", ClosedTrashImage);
}

void TrashJokerButton::Update() {
    if (auto* label = CountLabel.Get())
        label->SetText(std::to_string(FreeJokerCount));
    // Free trashes first, then the price: the player sees what the next trash costs.
    if (auto* badge = CounterWidget.Get(); badge && badge->ActiveSelf() != (FreeJokerCount > 0))
        badge->SetActive(FreeJokerCount > 0);
    // The exact opposite of the badge's condition: a count of 1 shows the badge, a count of 0 the
    // price. Comparing with ActiveSelf first means SetActive is called only on a change, not every
    // frame.
    if (auto* price = PriceWidget.Get(); price && price->ActiveSelf() != (FreeJokerCount <= 0))
        price->SetActive(FreeJokerCount <= 0);
    auto* image = BinImage.Get();
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!image || TrashOpenImage.empty())
        return;
    // Without a button on the object, only a card held over the bin opens it.
    bool open = cardOver_ || (button && button->IsPressed());
    const std::string& sprite = open ? TrashOpenImage : ClosedTrashImage;
    if (image->Sprite() != sprite)
        image->SetSprite(sprite);
}

void TrashJokerButton::Start() {
    if (!BinImage)
        BinImage = gameObject().GetComponent<engine::Image>();
    // This has to happen before Update first swaps the sprite, or the open picture could be
    // remembered as the closed one. A name set in the scene data is kept.
    if (auto* image = BinImage.Get(); image && ClosedTrashImage.empty())
        ClosedTrashImage = image->Sprite();
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button)
        return;
    auto self = engine::Ref<TrashJokerButton>(this);
    click_ = button->onClick.Connect([self] {
        if (!self || !LetterSpawn::CanUseLetter())
            return;
        (void)GameManager::RunFlow([self]() -> engine::Task<void> {
            if (auto* bin = self.Get())
                co_await bin->TrashIt(LetterSpawn::CurrentLetter.Get());
        });
    });
}

// The count starts at zero, so a missing level or tournament leaves the bin without free trashes.
void TrashJokerButton::OnEnable() {
    FreeJokerCount = 0;
    if (GameManager::CurrentGameMode == GameMode::TOURNAMENT) {
        if (GameManager::TournamentLevel)
            FreeJokerCount = GameManager::TournamentLevel->Special_trash_count;
    } else if (GameManager::Level) {
        FreeJokerCount = GameManager::Level->LevelDescriptor().Modifiers.Trash;
    }
    if (auto* badge = CounterWidget.Get())
        badge->SetActive(FreeJokerCount > 0);
    // A game without free trashes has no bin; the screen shows it again for the next game.
    (void)StartRoutine([this]() -> engine::Task<void> {
        // The badge is set at once, but the bin itself is hidden only after initialization, when
        // the count is read again.
        co_await GameManager::WaitInitialization();
        if (FreeJokerCount <= 0)
            gameObject().SetActive(false);
    });
}

engine::Task<void> TrashJokerButton::TrashIt(LetterCell* letterToTrash) {
    return Trash(engine::Ref<TrashJokerButton>(this), engine::Ref<LetterCell>(letterToTrash));
}

// Static and given handles instead of using `this`, because the bin or the card may be destroyed
// while the coroutine is suspended.
engine::Task<void> TrashJokerButton::Trash(engine::Ref<TrashJokerButton> self, engine::Ref<LetterCell> card) {
    // Only the card on offer goes, and only when the session would take it: a tap on the bin
    // between a drop and the next deal neither charges nor uses a free trash.
    auto& session = GameManager::Session();
    if (!card || card.Get() != LetterSpawn::CurrentLetter.Get() || !session.CurrentCard() ||
        session.Pending() || session.State() != rules::SessionState::Playing)
        co_return;
    if (self->FreeJokerCount > 0) {
        --self->FreeJokerCount;
    } else {
        // The bin can be gone once this wait ends, so self is tested again before any further use.
        bool paid = co_await Wallet::Spend(kPaidTrashCost, detail::WorldPosition(self->gameObject()));
        if (!paid || !self)
            co_return;
    }
    auto bin = session.Bin();
    if (!bin) {
        engine::Log::Errorf("TrashJokerButton: bin refused: {}", bin.refusal);
        co_return;
    }
    // Recorded only after the session has accepted the bin, so a refused one leaves no move
    // behind.
    GameManager::RecordMove(rules::MoveAction::Kind::Bin);
    auto step = GameManager::Act(std::move(bin));
    // The card binned shows as it leaves; what follows (the next deal, or the end of the deck)
    // once it has flown.
    GameManager::Show(step.events.front(), step.states.front());
    if (auto* cell = card.Get()) {
        auto& object = cell->gameObject();
        cell->Lock();
        // The offer is cleared only while it is still this card, so a newer card on offer stays.
        if (card.Get() == LetterSpawn::CurrentLetter.Get())
            LetterSpawn::UnsetCurrentLetter();
        // The tween moves the card within its parent's space, so the bin's canvas position is
        // converted first.
        engine::Vec2 target = detail::ToParentSpace(object, detail::WorldPosition(self->gameObject()));
        engine::Tweens::Move(object, target, 0.3f).SetEase(engine::Ease::OutCirc).SetTarget(object);
        engine::Tweens::Fade(
            object, [card] { return card ? card->Opacity() : 0.0f; },
            [card](float a) {
                if (auto* c = card.Get())
                    c->SetOpacity(a);
            },
            0.0f, 0.3f)
            .SetEase(engine::Ease::OutCirc);
        // The same 0.3 s as the move and the fade, so the card is destroyed when both have run.
        co_await engine::Delay(300ms);
        if (auto* c = card.Get())
            engine::GameObject::Destroy(c->gameObject());
    }
    // Outside the block above: the session has already moved on, so the step is shown even if the
    // card object is gone.
    co_await GameManager::ShowStep(std::move(step), {}, 1);
}

}  // namespace quillrun
