#pragma once

#include <string>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"

namespace quillrun {

// The removal of adverts' price on a label; failures keep the scene's text.
class NoAdsItemPricer : public engine::Component {
public:
    std::string TypeName() const override { return "NoAdsItemPricer"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun
