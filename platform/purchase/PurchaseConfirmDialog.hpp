#pragma once

#include <functional>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"

namespace platform {

// The desktop store's confirmation: what is bought, for how much, buy or cancel.
class PurchaseConfirmDialog : public engine::Component {
public:
    engine::Ref<engine::Label> DescriptionLabel;
    engine::Ref<engine::Label> PriceLabel;
    engine::Ref<engine::Button> ConfirmButton;
    engine::Ref<engine::Button> CancelButton;

    // Runs once with the player's answer (false also when the dialog goes unanswered).
    std::function<void(bool confirmed)> Answered;

    void Show(const std::string& description, const std::string& price);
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
