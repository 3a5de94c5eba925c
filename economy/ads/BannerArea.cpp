/*
 * Passes the banner's height to the LayoutElement beside it; without one, a height update does
 * nothing.
 */
#include "economy/ads/BannerArea.hpp"

#include "engine/object/GameObject.hpp"

namespace quillrun {

void BannerArea::OnCreate() {
    _layout = gameObject().GetComponent<engine::LayoutElement>();
}

void BannerArea::UpdatePlaceHolder(float heigth) {
    if (auto* layout = _layout.Get())
        layout->preferredHeight = heigth;
}

}  // namespace quillrun
