/*
 * Keeps a points badge above the last filled slot of one word row. Start finds the parts the
 * layout left out, hides the badge and subscribes to two WordRow events. A letter attached to this
 * row then moves the badge, rewrites and if need be widens it, and shows it if the word is valid;
 * cashing the word out hides it. The events are shared between rows, so both handlers compare the
 * row first.
 */
#include "play/score/RowCurrentScore.hpp"

#include <algorithm>

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameUIScale.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterSlot.hpp"
#include "play/WordRow.hpp"
#include "play/score/detail/Text.hpp"

namespace quillrun {

void RowCurrentScore::Fields(engine::FieldVisitor& v) {
    v.Field("Row", Row).Field("ScoreLabel", ScoreLabel).Field("Badge", Badge);
}

void RowCurrentScore::Start() {
    if (!Row)
        Row = gameObject().GetComponentInParent<WordRow>();
    if (!ScoreLabel)
        ScoreLabel = gameObject().GetComponentInChildren<engine::Label>(true);
    // Has to follow the label lookup, because the badge falls back on the label's own element.
    if (!Badge && ScoreLabel)
        Badge = engine::Ref<engine::GameObject>(ScoreLabel->gameObject());
    Show(false);
    // Scales the size in place, so a second run on the same label would scale it twice.
    if (auto* label = ScoreLabel.Get())
        label->fontSize *= GameUIScale::GetLetterScale().x;
    // The handlers hold a Ref instead of a bare pointer and do nothing once it no longer resolves.
    auto self = engine::Ref<RowCurrentScore>(this);
    attached_ = WordRow::LetterAttachedEvent.Connect([self](WordRow* row) {
        if (auto* me = self.Get())
            me->OnLetterAttached(row);
    });
    cashing_ = WordRow::CashingOutWordEvent.Connect([self](WordRow* row) {
        auto* me = self.Get();
        if (me && me->Row.Get() == row)
            me->Show(false);
    });
}

void RowCurrentScore::OnLetterAttached(WordRow* row) {
    if (!row || Row.Get() != row)
        return;
    LetterSlot* last = nullptr;
    for (auto* slot : row->GetSlots()) {
        if (slot->HasLetter())
            last = slot;
    }
    if (last) {
        auto& slot = last->transform();
        float rightEdge = slot.localPosition.x + slot.size.x / 2;
        // Above the cards, never over their letters: the badge's lower edge sits on the top
        // of the (scaled) slot.
        float slotTop = slot.localPosition.y + slot.size.y * slot.localScale.y * (1 - slot.pivot.y);
        float badgeBelow = 0;
        if (auto* badge = Badge.Get()) {
            auto& b = badge->transform();
            // How far the badge's lower edge lies below this element's origin. With height 50,
            // scale 1, pivot 0.5 and local y 0 it is 25; over a slot top of 40 the element goes to
            // 40 + 8 + 25 = 73, which puts the badge's edge at 48, kGap above the slot.
            badgeBelow = b.size.y * b.localScale.y * b.pivot.y - b.localPosition.y;
        }
        auto& own = transform();
        own.localPosition = {rightEdge, slotTop + kGap + badgeBelow};
    }
    if (auto* label = ScoreLabel.Get()) {
        label->SetText(detail::TranslateFormat("common.points-format", row->GetRewardCount()));
        // A long number (a multiplied word, a large letter scale) widens the badge, never
        // spills out of it.
        if (auto* badge = Badge.Get(); badge && badge != &label->gameObject()) {
            auto& b = badge->transform();
            // The layout width is taken once, before the first resize, so the badge can shrink
            // back. From a base of 80, a text 70 wide needs 98; a later one 30 wide needs 58 and
            // gets 80.
            if (baseWidth_ < 0)
                baseWidth_ = b.size.x;
            float need = label->PreferredSize(0).x + 2 * kPadding;
            b.SetSizeWithCurrentAnchors(0, std::max(baseWidth_, need));
        }
    }
    Show(row->HasValidWord());
}

void RowCurrentScore::Show(bool shown) {
    if (auto* badge = Badge.Get())
        badge->SetActive(shown);
}

bool RowCurrentScore::IsShown() const {
    auto* badge = Badge.Get();
    return badge && badge->ActiveSelf();
}

}  // namespace quillrun
