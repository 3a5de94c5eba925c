#include "economy/store/CloseStoreOnClick.hpp"

#include "app/navigation/Navigator.hpp"
#include "economy/store/IAPManager.hpp"
#include "engine/device/Device.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "player/Player.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

namespace {
engine::ScopedConnection OnClick(engine::Component& self, std::function<void()> action) {
    auto* button = self.gameObject().GetComponent<engine::Button>();
    return button ? button->onClick.Connect(std::move(action)) : engine::ScopedConnection();
}
}  // namespace

void CloseStoreOnClick::Start() {
    click_ = OnClick(*this, [] { Navigator::RemoveStates({GameState::STORE}); });
}

}  // namespace quillrun
