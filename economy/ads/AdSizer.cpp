/*
 * Divides canvas height between the content and the banner strip through the two panels' size
 * deltas, taking the canvas's children when the scene sets neither panel.
 */
#include "economy/ads/AdSizer.hpp"

namespace quillrun {

float AdSizer::ScaleFactor = 1;

void AdSizer::Fields(engine::FieldVisitor& v) {
    AInGameSingleton<AdSizer>::Fields(v);
    v.Field("TopPanel", TopPanel).Field("BottomPanel", BottomPanel);
}

void AdSizer::Start() {
    AInGameSingleton<AdSizer>::Start();
    auto* canvas = engine::GameObject::FindWithTag("Canvas");
    Canvas = canvas;
    if (!canvas)
        return;
    if (!TopPanel && !BottomPanel && canvas->ChildCount() >= 2) {
        TopPanel = &canvas->Child(0);
        BottomPanel = &canvas->Child(1);
    }
}

void AdSizer::SetAdSize(float pixelHeight) {
    // The initial -1 lets a first call with 0 through.
    if (pixelHeight == applied_)
        return;
    applied_ = pixelHeight;
    float s = ScaleFactor > 0 ? ScaleFactor : 1;
    // At scale 2, 100 pixels become 100 / 2 + 30 = 80 units; height 0 adds no margin.
    float m = pixelHeight == 0 ? 0 : kMargin;
    float h = pixelHeight / s + m;
    if (auto* top = TopPanel.Get())
        top->transform().SetSizeDelta({0, -h});
    if (auto* bottom = BottomPanel.Get())
        bottom->transform().SetSizeDelta({0, h});
}

}  // namespace quillrun
