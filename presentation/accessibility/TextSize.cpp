/*
 * Sets the scale of the labels from a fixed list of percentages. Set stores and applies a choice,
 * while Apply changes the scale without storing it. The button reads the live scale back from
 * engine::Label, not the store, so a size given for one run is what it shows and steps on from.
 */
#include "presentation/accessibility/TextSize.hpp"

#include <algorithm>

#include "engine/object/GameObject.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

bool TextSize::IsSize(int percent) {
    return std::find(std::begin(kSizes), std::end(kSizes), percent) != std::end(kSizes);
}

int TextSize::Percent() {
    const int stored = engine::PrefsStore::GetInt(kKey, 100);
    return IsSize(stored) ? stored : 100;
}

void TextSize::Set(int percent) {
    if (!IsSize(percent))
        percent = 100;
    engine::PrefsStore::SetInt(kKey, percent);
    engine::Label::SetTextScale(static_cast<float>(percent) / 100.0f);
}

void TextSize::Apply(std::optional<int> forRun) {
    const int percent = forRun && IsSize(*forRun) ? *forRun : Percent();
    engine::Label::SetTextScale(static_cast<float>(percent) / 100.0f);
}

void TextSizeButton::Fields(engine::FieldVisitor& v) {
    v.Field("Label", Caption);
}

void TextSizeButton::Start() {
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        click_ = button->onClick.Connect([] {
            // Adding 0.5 rounds to the nearest percent before the cut to int: 1.25 gives 125.5,
            // then 125.
            const int now = static_cast<int>(engine::Label::TextScale() * 100.0f + 0.5f);
            const auto* at = std::find(std::begin(TextSize::kSizes), std::end(TextSize::kSizes), now);
            // 100 steps to 125 and 125 to 150; 150 or an unlisted scale goes back to 100.
            const auto* next = at == std::end(TextSize::kSizes) || at + 1 == std::end(TextSize::kSizes)
                                   ? std::begin(TextSize::kSizes)
                                   : at + 1;
            TextSize::Set(*next);
        });
    }
}

void TextSizeButton::Update() {
    const int now = static_cast<int>(engine::Label::TextScale() * 100.0f + 0.5f);
    auto* label = Caption.Get();
    // shown_ starts at -1, so the first update with a label writes the text; without a label it
    // stays unchanged and a later update tries again.
    if (!label || now == shown_)
        return;
    shown_ = now;
    std::string text = LocalizationManager::GetString("settings.text-size");
    if (auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(now));
    label->SetText(std::move(text));
}

}  // namespace quillrun
