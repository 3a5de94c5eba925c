/*
 * Ties the assigned button to opening Link on the device; without a button, Start connects
 * nothing.
 */
#include "economy/store/GameStoreLink.hpp"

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

void GameStoreLink::Fields(engine::FieldVisitor& v) {
    v.Field("Button", Button).Field("Link", Link);
}

void GameStoreLink::Start() {
    auto* button = Button.Get();
    if (!button)
        return;
    auto self = engine::Ref<GameStoreLink>(this);
    click_ = button->onClick.Connect([self] {
        // Link is read at the click, so a later change to it counts, and a component that is gone
        // by then opens nothing.
        if (auto* me = self.Get())
            engine::Device::Current().OpenUrl(me->Link);
    });
}

}  // namespace quillrun
