/*
 * Fades an image to the background colour of the selected level's stage, starting a new tween when
 * the colour text changes.
 */
#include "home/StageBackgroundColorSync.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "play/GameManager.hpp"

namespace quillrun {

void StageBackgroundColorSync::OnCreate() {
    Image = gameObject().GetComponent<engine::Image>();
}

void StageBackgroundColorSync::Update() {
    auto* level = GameManager::Level;
    if (!level)
        return;
    const std::string& text = level->Stage().Theme.BackgroundColor;
    if (text == ColorString)
        return;
    // Stored before parsing, so a text that fails to parse is not tried again on every Update; the
    // image then keeps its colour.
    ColorString = text;
    auto color = engine::Color::FromHtml(text);
    if (!color || !Image)
        return;
    engine::Ref<engine::Image> image = Image;
    // Ends an earlier fade first, or two tweens would write the same colour. SetTarget below ties
    // the new one to this object.
    engine::TweenManager::Current().KillAll(gameObject());
    engine::Tweens::ColorTo(
        gameObject(), [image] { return image ? image->color : engine::Color{}; },
        [image](engine::Color c) {
            if (image)
                image->color = c;
        },
        *color, kFadeSeconds)
        .SetTarget(gameObject());
}

}  // namespace quillrun
