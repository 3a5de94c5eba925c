#pragma once

#include <functional>
#include <vector>

#include "base/services/AInGameSingleton.hpp"
#include "engine/object/Object.hpp"
#include "presentation/sound/Clip.hpp"

namespace engine {
class AudioSource;
}

namespace quillrun {

// Plays the short sound effects through a pool of audio sources that grows to the most
// effects heard at once. Effects play only while the player's sound setting is on.
class AudioPlayer : public AInGameSingleton<AudioPlayer> {
public:
    // The player's sound setting; the composition root connects it to the profile.
    static std::function<bool()>& IsSoundOn();

    static void PlaySound(Clip clip);
    // The source playing the effect, so the caller can stop it; null with sound off.
    static engine::AudioSource* PlaySoundAndGetAudioSource(Clip clip);
    // The effects played since the last Reset, in order (tests and tools read it).
    static const std::vector<Clip>& History();
    static void Reset();

    // The pool: a new bare source, a source added to the pool, the first idle one.
    engine::AudioSource* SpawnAudioSource();
    engine::AudioSource* RegisterAudioSource(engine::AudioSource* source);
    engine::AudioSource* GetAvailableAudioSource();
    size_t PoolSize() const { return AudioSources.size(); }

    std::vector<engine::Ref<engine::AudioSource>> AudioSources;

    std::string TypeName() const override { return "AudioPlayer"; }

protected:
    void Start() override;
};

}  // namespace quillrun
