#pragma once

#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/object/Component.hpp"

namespace engine {

// Plays one clip ("sounds/" + Clip) on a channel of its own; several sources play at once.
// Silent, without complaint, when audio could not be opened.
// Scene fields: Clip, Volume, Loop, PlayOnStart.
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool playOnStart = false;

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "AudioSource"; }

    void Play();
    // Plays another clip once, leaving `clip` as it is.
    void PlayOneShot(const std::string& name);
    void Stop();
    bool IsPlaying() const;

protected:
    void Start() override;
    void OnDisable() override;

private:
    AudioClipPtr loaded_;
    AudioClipPtr playing_;
    int channel_ = -1;
};

}  // namespace engine
