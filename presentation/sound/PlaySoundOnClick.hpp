#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "presentation/sound/Clip.hpp"

namespace quillrun {

// Plays its clip on each click of its element's button.
class PlaySoundOnClick : public engine::Component {
public:
    Clip SoundClip = Clip::TOUCH;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "PlaySoundOnClick"; }

protected:
    void Start() override;

private:
    engine::ScopedConnection click_;
};

}  // namespace quillrun
