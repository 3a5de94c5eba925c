#include "app/navigation/NextLevelButton.hpp"

#include "app/navigation/Navigator.hpp"
#include "economy/ads/IntersticialManager.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

void NextLevelButton::Fields(engine::FieldVisitor& v) {
    v.Field("ShouldNavigate", ShouldNavigate);
}

void NextLevelButton::Update() {
    if (!ShouldNavigate)
        return;
    ShouldNavigate = false;
    IntersticialManager::PresentAd([] { Navigator::ResetStates({GameState::HOMESOLO}); });
}

}  // namespace quillrun
