/*
 * Puts a sprite name and a count into the scene's Image and Label; if one reference is empty the
 * other is still filled. JokerRow calls Init on each item it makes.
 */
#include "play/jokers/JokerPreviewItem.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"

namespace quillrun {

void JokerPreviewItem::Fields(engine::FieldVisitor& v) {
    v.Field("Illustration", Illustration).Field("CountLabel", CountLabel);
}

void JokerPreviewItem::Init(const std::string& image, int count) {
    if (auto* picture = Illustration.Get())
        picture->SetSprite(image);
    if (auto* label = CountLabel.Get())
        label->SetText(std::to_string(count));
}

}  // namespace quillrun
