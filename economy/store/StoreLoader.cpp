/*
 * Covers the store with the LOADING state until the purchase service has initialised, and lets a
 * tap on the indicator leave the store. Each enabling runs Cover from the start; disabling drops
 * the tap connection.
 */
#include "economy/store/StoreLoader.hpp"

#include "app/navigation/Navigator.hpp"
#include "economy/store/IAPManager.hpp"
#include "engine/device/Device.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"
#include "player/Player.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

void StoreLoader::Fields(engine::FieldVisitor& v) {
    v.Field("Loader", Loader);
}

void StoreLoader::OnEnable() {
    (void)StartRoutine([this]() -> engine::Task<void> { co_await Cover(); });
}

engine::Task<void> StoreLoader::Cover() {
    // The store opens from inside a navigator change, which would replace a state added now.
    co_await engine::NextFrame();
    // The tap is connected before LOADING is added, so there is a way out from the first moment of
    // the wait.
    if (auto* loader = Loader.Get()) {
        abort_ = loader->GetClickedEvent().Connect([] {
            Navigator::RemoveStates({GameState::LOADING, GameState::STORE});
        });
    }
    // The null test must come first, as the second half reads through the instance. A completed
    // initialisation skips the cover entirely.
    if (!IAPManager::Instance() || !IAPManager::Instance()->Initialized.IsCompleted()) {
        Navigator::AddStates({GameState::LOADING});
        if (IAPManager::Instance())
            co_await IAPManager::WaitInitialization();
        else
            co_await engine::TaskCompletionSource<void>().Task();  // never ready: the tap is the way out
    }
    // Disconnected first, so a late tap cannot close a store that is ready.
    abort_.Disconnect();
    Navigator::RemoveStates({GameState::LOADING});
}

}  // namespace quillrun
