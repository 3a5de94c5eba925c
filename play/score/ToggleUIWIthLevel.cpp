/*
 * Switches an image between a locked and an unlocked sprite by comparing a level number with the
 * last unlocked level. The choice is made when LevelToUnlock is called, so it has to be called
 * again after progress changes.
 */
#include "play/score/ToggleUIWIthLevel.hpp"

#include "catalogue/GameConfiguration.hpp"
#include "catalogue/GameLevel.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Image.hpp"

namespace quillrun {

void ToggleUIWIthLevel::Fields(engine::FieldVisitor& v) {
    v.Field("_lock", _lock).Field("_unlock", _unlock).Field("_levelToUnlock", _levelToUnlock);
}

void ToggleUIWIthLevel::LevelToUnlock(int i) {
    _levelToUnlock = i;
    if (!_image)
        _image = gameObject().GetComponent<engine::Image>();
    auto* image = _image.Get();
    if (!image)
        return;
    auto* last = GameConfiguration::GetLastUnlockedLevel();
    // No unlocked level counts as index 0. Waiting for level 12, a last index of 11 gives the lock
    // and 12 the unlocked picture.
    int lastIndex = last ? last->LevelIndex() : 0;
    image->SetSprite(lastIndex < i ? _lock : _unlock);
}

}  // namespace quillrun
