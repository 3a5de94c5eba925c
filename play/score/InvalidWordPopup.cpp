/*
 * Keeps the failed word apart from the popup that draws it, so it can be set before a popup
 * exists. Init stores the word and the slots left, raises a generation number and builds at once
 * if there is an instance. Otherwise OnEnable notices that the popup's own number is behind and
 * builds then.
 */
#include "play/score/InvalidWordPopup.hpp"

#include <fmt/format.h>

#include "catalogue/Theme.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {
namespace {
struct PopupState {
    std::string letters;
    int slotsLeft = 0;
    int generation = 0;
};
// Created on first use and shared by the static methods, so the word does not depend on the
// lifetime of a popup.
PopupState& State() {
    static PopupState state;
    return state;
}
}  // namespace

void InvalidWordPopup::Fields(engine::FieldVisitor& v) {
    AInGameSingleton::Fields(v);
    v.Field("GoodLetterTemplate", GoodLetterTemplate)
        .Field("BadLetterTemplate", BadLetterTemplate)
        .Field("WrongWordContainer", WrongWordContainer)
        .Field("OopsImage", OopsImage)
        .Field("Reason", Reason);
}

void InvalidWordPopup::Init(std::string goodPart, int badPartLen) {
    State().letters = std::move(goodPart);
    State().slotsLeft = badPartLen;
    ++State().generation;
    if (auto* popup = Instance())
        popup->Build();
}

const std::string& InvalidWordPopup::Letters() {
    return State().letters;
}
int InvalidWordPopup::SlotsLeft() {
    return State().slotsLeft;
}
void InvalidWordPopup::Reset() {
    State() = {};
}

void InvalidWordPopup::OnEnable() {
    // A new popup starts at -1 and so builds on its first showing. Two Init calls without a popup
    // move the number from 0 to 2, and one build then shows the latest word.
    if (builtGeneration_ != State().generation)
        Build();
}

void InvalidWordPopup::Build() {
    builtGeneration_ = State().generation;
    auto* container = WrongWordContainer.Get();
    if (!container)
        return;
    for (size_t i = 0; i < container->ChildCount(); ++i)
        engine::GameObject::Destroy(container->Child(i));
    auto& scenes = engine::SceneManager::Current();
    // Makes one box per char, so each letter has to fit in a single byte.
    for (char c : State().letters) {
        auto made = scenes.Instantiate(GoodLetterTemplate, container);
        if (!made) {
            engine::Log::Errorf("InvalidWordPopup: {}", made.Error());
            return;
        }
        if (auto* label = made.Value()->GetComponentInChildren<engine::Label>(true))
            label->SetText(std::string(1, c));
    }
    for (int i = 0; i < State().slotsLeft; ++i) {
        auto made = scenes.Instantiate(BadLetterTemplate, container);
        if (!made) {
            engine::Log::Errorf("InvalidWordPopup: {}", made.Error());
            return;
        }
    }
    // The pattern is a translation known only at run time, hence fmt::runtime; a malformed one
    // throws here instead of failing to compile.
    if (auto* label = Reason ? Reason->GetComponent<engine::Label>() : nullptr)
        label->SetText(
            fmt::format(fmt::runtime(LocalizationManager::GetString("oops.reason")), State().letters));
    if (auto* image = OopsImage.Get()) {
        auto theme = GameManager::Theme();
        if (theme) {
            // A colour that does not parse leaves the image's tint as it was.
            if (auto colour = engine::Color::FromHtml(theme->GameColor))
                image->color = *colour;
        }
    }
}

}  // namespace quillrun
