#pragma once

#include <string>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"

namespace quillrun {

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

}  // namespace quillrun
