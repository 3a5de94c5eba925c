#pragma once

#include <string>

#include "app/startup/Loader.hpp"
#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"

namespace quillrun {

// Covers the store with LOADING until the purchase service is ready; a tap on the busy
// indicator leaves the store.
class StoreLoader : public engine::Component {
public:
    engine::Ref<quillrun::Loader> Loader;
    void Fields(engine::FieldVisitor& visitor) override;
    std::string TypeName() const override { return "StoreLoader"; }

protected:
    void OnEnable() override;
    void OnDisable() override { abort_.Disconnect(); }

private:
    engine::Task<void> Cover();
    engine::ScopedConnection abort_;
};

class CloseStoreOnClick : public engine::Component {
public:
    std::string TypeName() const override { return "CloseStoreOnClick"; }

protected:
    void Start() override;

private:
    engine::ScopedConnection click_;
};

// Buys the removal of adverts (its target's button); the target is shown only to a player
// who has not.
class NoAdsButtonToggle : public engine::Component {
public:
    std::string TypeName() const override { return "NoAdsButtonToggle"; }
    // The object shown and hidden (its own object cannot wake itself up).
    engine::Ref<engine::GameObject> Target;
    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::ScopedConnection click_;
};

// The removal of adverts' price on a label; failures keep the scene's text.
class NoAdsItemPricer : public engine::Component {
public:
    std::string TypeName() const override { return "NoAdsItemPricer"; }

protected:
    void OnEnable() override;
};

// The home screen's offer to remove adverts; gone for a premium player.
class NoAdsHomeButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> pictoFr;
    engine::Ref<engine::GameObject> pictoEn;
    void Fields(engine::FieldVisitor& visitor) override;
    std::string TypeName() const override { return "NoAdsHomeButton"; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    engine::ScopedConnection click_;
};

// Opens a page (the game's page in a store) on a click.
class GameStoreLink : public engine::Component {
public:
    engine::Ref<engine::Button> Button;
    std::string Link;
    void Fields(engine::FieldVisitor& visitor) override;
    std::string TypeName() const override { return "GameStoreLink"; }

protected:
    void Start() override;

private:
    engine::ScopedConnection click_;
};

}  // namespace quillrun
