/*
 * Switches between the free-retries banner and the ordinary one, checked again on every update
 * while the OOPS state is on. ShowsFreeRetries makes the choice, and Update applies it, refreshes
 * the count and logs each appearance once.
 */
#include "tutorial/TutoReplayPopup.hpp"

#include <string>

#include "app/navigation/Navigator.hpp"
#include "engine/core/Log.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "presentation/localization/Translator.hpp"
#include "tutorial/TutorialService.hpp"

namespace quillrun {

void TutoReplayPopup::Fields(engine::FieldVisitor& v) {
    v.Field("regularBanner", regularBanner).Field("countLabel", countLabel).Field("content", content);
}

// The null tests come first, so this can be asked with no tutorial service or no level loaded;
// both cases give false.
bool TutoReplayPopup::ShowsFreeRetries() {
    auto* service = TutorialService::Instance();
    return service && GameManager::CurrentGameMode == GameMode::NORMAL && GameManager::Level &&
           GameManager::Level->LevelIndex() == 0 && service->livesLeft > 0;
}

void TutoReplayPopup::Update() {
    // Forgetting the banner here lets the next failure log it again.
    if (!Navigator::HasState({GameState::OOPS})) {
        shown_ = false;
        return;
    }
    const bool free = ShowsFreeRetries();
    auto* own = content ? content.Get() : gameObject().FindChild("Content");
    if (own)
        own->SetActive(free);
    if (auto* banner = regularBanner.Get())
        banner->SetActive(!free);
    if (free) {
        auto* label = countLabel ? countLabel->GetComponent<engine::Label>() : nullptr;
        // No null test needed: free is true only when the service exists.
        const int lives = TutorialService::Instance()->livesLeft;
        if (label)
            label->SetText(std::to_string(lives));
        auto* caption = own ? own->FindChild("Caption") : nullptr;
        if (auto* translator = caption ? caption->GetComponent<Translator>() : nullptr)
            translator->SetCount(lives);
        // With 2 lives left, the first update logs and later ones only refresh the texts.
        if (!shown_)
            TutorialService::LogShown("free-retries");
    }
    shown_ = free;
}

}  // namespace quillrun
