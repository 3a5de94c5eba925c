#pragma once

#include <string>

#include "economy/store/StoreItem.hpp"

namespace quillrun {

// A coin pack: its coins, and its discount text where the catalogue has one.
class StoreCoinPackItem : public StoreItem {
public:
    engine::Ref<engine::Label> RewardLabel;
    engine::Ref<engine::Label> DiscountLabel;
    engine::Ref<engine::GameObject> DiscountTag;

    // Digits grouped by three with a space: 1000 -> "1 000".
    static std::string FormatReward(int reward);

    void Fields(engine::FieldVisitor& visitor) override;
    std::string TypeName() const override { return "StoreCoinPackItem"; }

protected:
    void OnEnable() override;
    void Refresh() override;
};

}  // namespace quillrun
