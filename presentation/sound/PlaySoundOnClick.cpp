/*
 * Connects the button on the same object to the audio player, doing nothing without one; the clip
 * is read at each click, so later changes to it count.
 */
#include "presentation/sound/PlaySoundOnClick.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "presentation/sound/AudioPlayer.hpp"

namespace quillrun {

void PlaySoundOnClick::Fields(engine::FieldVisitor& v) {
    v.Field("SoundClip", SoundClip);
}

void PlaySoundOnClick::Start() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button)
        return;
    click_ = button->onClick.Connect([this] { AudioPlayer::PlaySound(SoundClip); });
}

}  // namespace quillrun
