#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

namespace engine {
class Label;
}

namespace quillrun {

// Keeps a label's font at Size whatever the scale of its parents; with Fit, a text too
// long for its box (one line, or wrapped lines too tall) is made smaller until it fits,
// down to MinRatio of that size. With a Group named, the labels of that group under the
// nearest FontSizeGroup all take the smallest size any of them needs, so a column of
// buttons reads alike. Scene fields: Size, Fit, MinRatio, Group.
class ScaleFontSize : public engine::Component {
public:
    int Size = 14;
    bool Fit = false;
    float MinRatio = 0.4f;
    std::string Group;

    // The size this label needs alone (measured again only when its text or box changed).
    float OwnSize();

    // The largest size from `size` down (steps of 1) whose text `fits`, not below the floor.
    static float FittedSize(float size, float floor, const std::function<bool(float)>& fits);

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "ScaleFontSize"; }

protected:
    void Update() override;

private:
    float BaseSize() const;

    engine::Ref<engine::Label> _text;
    std::string fittedText_;
    engine::Vec2 fittedBox_;
    float fittedBase_ = -1;
    float fitted_ = 0;
};

}  // namespace quillrun
