#include "platform/purchase/PurchaseConfirmDialog.hpp"

namespace platform {

void PurchaseConfirmDialog::Fields(engine::FieldVisitor& v) {
    v.Field("DescriptionLabel", DescriptionLabel)
        .Field("PriceLabel", PriceLabel)
        .Field("ConfirmButton", ConfirmButton)
        .Field("CancelButton", CancelButton)
        .Field("Icon", Icon)
        .Field("ConsumableSprite", ConsumableSprite)
        .Field("NonConsumableSprite", NonConsumableSprite);
}

void PurchaseConfirmDialog::Show(const std::string& description, const std::string& price, ProductType type) {
    if (auto* label = DescriptionLabel.Get())
        label->SetText(description);
    if (auto* label = PriceLabel.Get())
        label->SetText(price);
    const std::string& sprite = type == ProductType::NonConsumable ? NonConsumableSprite : ConsumableSprite;
    if (auto* icon = Icon.Get(); icon && !sprite.empty())
        icon->SetSprite(sprite);
}

void PurchaseConfirmDialog::Start() {
    // The handlers hold a Ref and resolve it at each click instead of capturing a raw this.
    auto self = engine::Ref<PurchaseConfirmDialog>(this);
    if (auto* button = ConfirmButton.Get()) {
        confirm_ = button->onClick.Connect([self] {
            if (auto* me = self.Get())
                me->Answer(true);
        });
    }
    if (auto* button = CancelButton.Get()) {
        cancel_ = button->onClick.Connect([self] {
            if (auto* me = self.Get())
                me->Answer(false);
        });
    }
}

void PurchaseConfirmDialog::Answer(bool confirmed) {
    if (answered_)
        return;
    answered_ = true;
    // Moved to a local before Destroy, so the call below no longer depends on the dialog's
    // members. With answered_ already set, OnDestroy cannot answer a second time.
    auto answered = std::move(Answered);
    Answered = nullptr;
    engine::GameObject::Destroy(gameObject());
    if (answered)
        answered(confirmed);
}

void PurchaseConfirmDialog::OnDestroy() {
    if (!answered_)
        Answer(false);
}

}  // namespace platform
