#pragma once

#include <functional>
#include <vector>

#include "app/services/AInGameSingleton.hpp"
#include "presentation/sound/Clip.hpp"

namespace quillrun {

// Plays the short sound effects through a pool of audio sources that grows to the most
// effects heard at once. Effects play only while the player's sound setting is on.
class AudioPlayer : public AInGameSingleton<AudioPlayer> {
public:
    // The player's sound setting; the composition root connects it to the profile.
    static std::function<bool()>& IsSoundOn();

    static void PlaySound(Clip clip);
    // The effects played since the last Reset, in order (tests and tools read it).
    static const std::vector<Clip>& History();
    static void Reset();

    std::string TypeName() const override { return "AudioPlayer"; }
};

}  // namespace quillrun
