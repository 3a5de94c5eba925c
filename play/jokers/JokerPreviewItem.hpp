#pragma once

#include <string>

#include "engine/object/Component.hpp"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace quillrun {

// One kind of special card in the level preview: its picture and how many the deck holds.
class JokerPreviewItem : public engine::Component {
public:
    engine::Ref<engine::Image> Illustration;
    engine::Ref<engine::Label> CountLabel;

    void Init(const std::string& image, int count);

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "JokerPreviewItem"; }
};

}  // namespace quillrun
