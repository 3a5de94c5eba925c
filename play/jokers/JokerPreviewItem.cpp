/*
 * Writes values its caller has already worked out into the parts of one preview card, skipping
 * each part that resolves to null.
 */
#include "play/jokers/JokerPreviewItem.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"

namespace quillrun {

void JokerPreviewItem::Fields(engine::FieldVisitor& v) {
    v.Field("Illustration", Illustration)
        .Field("CountLabel", CountLabel)
        .Field("NameLabel", NameLabel)
        .Field("Face", Face);
}

void JokerPreviewItem::Init(const std::string& image, int count) {
    if (auto* picture = Illustration.Get())
        picture->SetSprite(image);
    if (auto* label = CountLabel.Get())
        label->SetText(std::to_string(count));
}

void JokerPreviewItem::Init(const std::string& image, int count, const std::string& name, engine::Color faceColor) {
    // Picture and count go through the shorter overload, so both forms treat them alike.
    Init(image, count);
    if (auto* label = NameLabel.Get())
        label->SetText(name);
    if (auto* face = Face.Get())
        face->color = faceColor;
}

}  // namespace quillrun
