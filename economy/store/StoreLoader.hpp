#pragma once

#include <string>

#include "app/startup/Loader.hpp"
#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/task/Task.hpp"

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

}  // namespace quillrun
