#pragma once

#include <functional>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "platform/purchase/PurchaseService.hpp"

namespace platform {

// The desktop store's confirmation: what is bought (in words and a picture of its kind),
// for how much, buy or cancel.
class PurchaseConfirmDialog : public engine::Component {
public:
    engine::Ref<engine::Label> DescriptionLabel;
    engine::Ref<engine::Label> PriceLabel;
    engine::Ref<engine::Button> ConfirmButton;
    engine::Ref<engine::Button> CancelButton;
    // Optional: the picture, a consumable's (coins) or a non-consumable's (a lasting option).
    engine::Ref<engine::Image> Icon;
    std::string ConsumableSprite;
    std::string NonConsumableSprite;

    // Runs once with the player's answer (false also when the dialog goes unanswered).
    std::function<void(bool confirmed)> Answered;

    void Show(const std::string& description, const std::string& price, ProductType type);
    void Answer(bool confirmed);

    void Fields(engine::FieldVisitor& visitor) override;
    std::string TypeName() const override { return "PurchaseConfirmDialog"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool answered_ = false;
    engine::ScopedConnection confirm_;
    engine::ScopedConnection cancel_;
};

}  // namespace platform
