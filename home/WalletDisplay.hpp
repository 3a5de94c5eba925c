#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// A balance pill of a screen: while it shows, the wallet's counter and coin flights use it.
// Several screens carry one (the home, the board); only one shows at a time.
class WalletDisplay : public engine::Component {
public:
    std::string TypeName() const override { return "WalletDisplay"; }

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace quillrun
