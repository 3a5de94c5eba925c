#pragma once

#include "engine/ui/ScrollRect.hpp"

namespace quillrun {

// A scroll view in one direction that hands drags in the other direction to a second view
// (a list inside a carousel card). Scene fields: those of ScrollRect, OtherScrollRect.
class SecondScrollRect : public engine::ScrollRect {
public:
    engine::Ref<engine::ScrollRect> OtherScrollRect;

    // Whether a drag of (dx, dy) from the press goes to the other view.
    static bool HandsOver(bool scrollsVertically, float dx, float dy);

    // Whether the drag under way goes to the other view.
    bool ScrollsOther() const { return scrollOther; }

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "SecondScrollRect"; }
    bool OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;

protected:
    void Update() override;

private:
    void Setup();

    bool setUp_ = false;
    bool scrollOther = false;
    bool scrollOtherHorizontally = false;
    bool waitingForRest_ = false;
};

}  // namespace quillrun
