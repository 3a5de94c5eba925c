#pragma once

#include <string>

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace quillrun {

// One kind of special card in the level preview: its picture, its name and how many the
// deck holds. Scene fields: Illustration, CountLabel, NameLabel and Face (the card under the
// picture, in the kind's colour) optional.
class JokerPreviewItem : public engine::Component {
public:
    engine::Ref<engine::Image> Illustration;
    engine::Ref<engine::Label> CountLabel;
    engine::Ref<engine::Label> NameLabel;
    engine::Ref<engine::Image> Face;

    void Init(const std::string& image, int count);
    void Init(const std::string& image, int count, const std::string& name, engine::Color faceColor);

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "JokerPreviewItem"; }
};

}  // namespace quillrun
