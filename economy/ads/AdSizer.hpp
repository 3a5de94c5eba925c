#pragma once

#include "base/services/AInGameSingleton.hpp"
#include "engine/object/GameObject.hpp"

namespace quillrun {

// Splits the canvas between the content (top panel) and the banner strip (bottom panel).
// Without panels set in the scene they are the canvas's first and second children.
class AdSizer : public AInGameSingleton<AdSizer> {
public:
    static constexpr float kMargin = 30;
    engine::Ref<engine::GameObject> Canvas;
    engine::Ref<engine::GameObject> TopPanel;
    engine::Ref<engine::GameObject> BottomPanel;
    // Screen pixels per canvas unit.
    static float ScaleFactor;

    // The content shrinks by the banner plus a margin and the strip grows by as much.
    void SetAdSize(float pixelHeight);

    void Fields(engine::FieldVisitor& visitor) override;
    std::string TypeName() const override { return "AdSizer"; }

protected:
    void Start() override;

private:
    float applied_ = -1;
};

}  // namespace quillrun
