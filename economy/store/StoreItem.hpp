#pragma once

#include <string>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/task/Task.hpp"
#include "engine/ui/Label.hpp"

namespace quillrun {

// A product of the store screen: buys on a click of its button, shows its price once the
// purchase service is ready.
class StoreItem : public engine::Component {
public:
    engine::Ref<engine::Label> PriceLabel;
    std::string itemId;

    void Buy();
    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    // After the service is ready, each time the item is shown.
    virtual void Refresh();

private:
    engine::Task<void> ShowPrice();
    engine::ScopedConnection click_;
};

}  // namespace quillrun
