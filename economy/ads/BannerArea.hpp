#pragma once

#include "engine/object/Component.hpp"
#include "engine/ui/LayoutElement.hpp"

namespace quillrun {

// A placeholder in a layout that keeps room for the banner.
class BannerArea : public engine::Component {
public:
    void UpdatePlaceHolder(float heigth);
    std::string TypeName() const override { return "BannerArea"; }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::LayoutElement> _layout;
};

}  // namespace quillrun
