/*
 * Runs one place in a word row: it takes a card in and gives it back, sells the hint and shows its
 * own state. Attach and Detach change both ends of the link together, the slot's Letter and the
 * card's slot. What the slot shows is worked out afresh from the row, the level and the config,
 * and Update copies it each frame to the child widgets that Start found. A hint purchase goes from
 * payment to session, move log and animation, and each stage is reached only if the one before
 * went through.
 */
#include "play/LetterSlot.hpp"

#include <optional>

#include "catalogue/RemoteConfigService.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "play/GameUIScale.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterDragNDrop.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"
#include "play/detail/Space.hpp"
#include "play/detail/TweenWait.hpp"
#include "player/Player.hpp"

namespace quillrun {

void LetterSlot::Fields(engine::FieldVisitor& v) {
    v.Field("DefaultColor", DefaultColor).Field("HighlightColor", HighlightColor);
}

void LetterSlot::Init(int rewardCount, int slotIndex, quillrun::WordRow* row) {
    RewardCount = rewardCount;
    Index = slotIndex;
    WordRow = row;
    gameObject().SetSiblingIndex(slotIndex);
    gameObject().transform().localScale = GameUIScale::GetLetterScale();
}

engine::Task<void> LetterSlot::Attach(LetterCell* letter) {
    // The link is made before the flight, so ScoreText() already describes the card while it is
    // still on its way.
    Letter = letter;
    letter->SetSlot(this);
    IsHighlight = false;
    auto& card = letter->gameObject();
    // Tweens still running on the card, such as the drag's scale, would pull against the flight.
    engine::TweenManager::Current().KillAll(card);
    // Slots carry the board letter scale, so a card placed on one shows at that scale.
    engine::Vec2 target = detail::ToParentSpace(card, detail::WorldPosition(gameObject()));
    engine::Vec2 slotScale = detail::WorldScale(gameObject());
    engine::Vec2 parentScale = card.Parent() ? detail::WorldScale(*card.Parent()) : engine::Vec2{1, 1};
    // The card is still under its old parent, whose scale has to be divided out: a slot at 1.5 and
    // a parent at 0.75 need a local scale of 2.
    engine::Vec2 scale{slotScale.x / parentScale.x, slotScale.y / parentScale.y};
    auto move = engine::Tweens::Move(card, target, 0.3f).SetEase(engine::Ease::OutCubic);
    auto grow = engine::Tweens::Scale(card, scale, 0.3f).SetEase(engine::Ease::OutCubic);
    // References are taken before the wait, because the slot or the card may be destroyed during
    // it.
    auto self = engine::Ref<LetterSlot>(this);
    auto cardRef = engine::Ref<LetterCell>(letter);
    co_await engine::WhenAll({detail::Finished(move), detail::Finished(grow)});
    auto* slot = self.Get();
    auto* cell = cardRef.Get();
    // A card that was detached or given to another slot during the flight must not be pulled back
    // into this one.
    if (!slot || !cell || cell->GetSlot() != slot)
        co_return;
    auto& object = cell->gameObject();
    // Under the slot, a local scale of 1 is the size the flight ended at, and the card now follows
    // the slot when Update rescales it.
    object.SetParent(&slot->gameObject());
    object.transform().localPosition = {0, 0};
    object.transform().localRotation = 0;
    object.transform().localScale = {1, 1};
}

// Empties the slot and hands back its card, or null when there was none.
LetterCell* LetterSlot::Detach() {
    LetterCell* letter = Letter.Get();
    Letter.Reset();
    if (!letter)
        return nullptr;
    letter->SetSlot(nullptr);
    // Moved under the canvas at the same place, the card no longer follows the slot or its row.
    detail::SetParentKeepingPlace(letter->gameObject(), engine::GameObject::FindWithTag("Canvas"));
    return letter;
}

bool LetterSlot::HasHintJoker() const {
    // Slots 0 to 2 have no hint, so the fourth place is the first that can offer one.
    if (Index < 3)
        return false;
    auto* level = GameManager::Level;
    if (!level)
        return false;
    // The index counts from 0 and the configured level from 1: a value of 5 opens hints at index
    // 4.
    return level->LevelIndex() >= RemoteConfigService::RemoteConfig::HintJokerFirstLevel() - 1;
}

bool LetterSlot::IsNext() const {
    auto* row = WordRow.Get();
    return row && row->NextSlot() == this;
}

bool LetterSlot::ShowsMagnifier() const {
    return IsNext() && HasHintJoker();
}
bool LetterSlot::ShowsBorder() const {
    return IsNext();
}

// A filled slot shows its card's description, an empty one its reward; a reward of 0 or less gives
// an empty text.
std::string LetterSlot::ScoreText() const {
    if (auto* letter = Letter.Get())
        return letter->Description();
    return RewardCount > 0 ? std::to_string(RewardCount) : std::string();
}

// The highlight wins over the other looks. The next slot to fill has a clear background, as
// ShowsBorder() marks it instead.
engine::Color LetterSlot::BackgroundColor() const {
    if (IsHighlight)
        return HighlightColor;
    if (IsNext())
        return engine::Color{1, 1, 1, 0};
    return DefaultColor;
}

engine::Task<void> LetterSlot::BuyHintJoker() {
    // The session shows hints only in play: nothing is charged for one it would refuse.
    if (GameManager::Session().State() != rules::SessionState::Playing)
        co_return;
    auto self = engine::Ref<LetterSlot>(this);
    int cost = static_cast<int>(RemoteConfigService::RemoteConfig::HintJokerCost());
    // The coins and the "paid" flag are one purchase: stored together, before the coin flies,
    // so a slot gone mid-flight cannot leave the coins spent and the hint unpaid.
    const bool canPay = Wallet::CanSpend(cost);
    // The optional lets the payment start inside the transaction's block and be awaited after it,
    // so the transaction is closed before the coroutine waits.
    std::optional<engine::Task<bool>> payment;
    {
        engine::PrefsStore::Transaction purchase;
        payment.emplace(Wallet::Spend(cost, detail::WorldPosition(gameObject())));
        if (canPay)
            Player::SetDidPayForHintJoker();
    }
    bool paid = co_await *payment;
    // The slot is checked again because it may have gone while the payment was awaited.
    if (!paid || !self)
        co_return;
    const int row = WordList::IndexOf(WordRow.Get());
    auto hint = GameManager::Session().UseJoker(rules::JokerKind::Hint, row);
    if (!hint) {
        engine::Log::Errorf("LetterSlot: hint refused: {}", hint.refusal);
        co_return;
    }
    // Recorded once the session has accepted the hint and before the animation is awaited, so the
    // log keeps the order in which the session took the moves.
    GameManager::RecordMove(rules::MoveAction::Kind::Hint, row);
    // A hint plays no card, hence the empty reference.
    co_await GameManager::ShowStep(GameManager::Act(std::move(hint)), {});
}

void LetterSlot::Start() {
    auto& object = gameObject();
    if (auto* child = object.FindChild("Score"))
        Score = child->GetComponent<engine::Label>();
    // The label's own color is kept, because Update paints it white over a card and needs the
    // first color back when the slot is empty.
    if (auto* score = Score.Get())
        scoreColor_ = score->color;
    if (auto* child = object.FindChild("Magnifier"))
        Magnifier = child->GetComponent<engine::Button>();
    if (auto* child = object.FindChild("Background"))
        Background = child->GetComponent<engine::Image>();
    if (auto* child = object.FindChild("Border"))
        Border = child->GetComponent<engine::Image>();
    if (auto* button = Magnifier.Get()) {
        auto self = engine::Ref<LetterSlot>(this);
        // The slot is looked up twice, at the click and again when the flow runs, as it can go in
        // between.
        magnifierClick_ = button->onClick.Connect([self] {
            if (!self)
                return;
            (void)GameManager::RunFlow([self]() -> engine::Task<void> {
                if (auto* slot = self.Get())
                    co_await slot->BuyHintJoker();
            });
        });
    }
}

void LetterSlot::Update() {
    auto& object = gameObject();
    // Set every frame, so a new level or canvas width takes effect without another Init.
    object.transform().localScale = GameUIScale::GetLetterScale();
    if (auto* magnifier = Magnifier.Get())
        magnifier->gameObject().SetActive(ShowsMagnifier());
    if (auto* border = Border.Get())
        border->gameObject().SetActive(ShowsBorder());
    if (auto* background = Background.Get())
        background->color = BackgroundColor();
    if (auto* score = Score.Get()) {
        score->SetText(ScoreText());
        // Over a card the label is a white badge in its top left corner, drawn above it:
        // the top right one carries the card's own mark.
        auto& t = score->gameObject().transform();
        bool badge = HasLetter();
        t.localPosition = badge ? engine::Vec2{-26, 31} : engine::Vec2{0, 0};
        score->fontSize = badge ? 22.0f : 28.0f;
        score->color = badge ? engine::Color{1, 1, 1, 1} : scoreColor_;
        // Repeated while the slot holds a card, because the card becomes a child only when its
        // flight ends, after the label was first put last.
        if (badge)
            t.SetAsLastSibling();
    }
}

}  // namespace quillrun
