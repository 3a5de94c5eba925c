#pragma once

#include <string>

#include "engine/audio/AudioClip.hpp"

namespace engine {

// The sound output. Open never fails the game: when no driver or device is there, audio
// goes silent with one log line and every call below does nothing.
class Audio {
public:
    // Opens the device; `driver` chooses SDL's audio driver ("dummy" for headless runs, empty
    // for the default). Returns whether sound is really heard.
    static bool Open(const std::string& driver = {});
    static void Close();
    static bool IsOpen();
    static bool IsSilent() { return !IsOpen(); }

    // Plays a clip on a free channel and returns the channel, or -1 (silent, no clip, or
    // every channel busy). loops: 0 plays once, -1 forever.
    static int Play(const AudioClip& clip, float volume = 1.0f, int loops = 0);
    static void Stop(int channel);
    static bool IsPlaying(int channel);
    // The clip a channel last started (to tell a reused channel from our own).
    static const AudioClip* ChannelClip(int channel);
    static void SetVolume(int channel, float volume);
    static void StopAll();
    // Stops the channels playing this clip (before it is freed).
    static void StopClip(const AudioClip* clip);
};

}  // namespace engine
