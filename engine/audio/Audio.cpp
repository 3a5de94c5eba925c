/*
 * Wraps SDL_mixer's channels and records which clip each one last started. Open sets the flag that
 * playing, stopping and volume calls test, so without a device they leave the mixer alone. The
 * record lets a source tell whether a channel is still its own, and lets a dying clip find the
 * channels that may be using its samples.
 */
#include "engine/audio/Audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

constexpr int kChannels = 16;

struct AudioState {
    bool open = false;
    // Pointers are not owned. A clip with samples removes itself through StopClip when destroyed;
    // an entry otherwise stays after its sound has ended.
    std::vector<const AudioClip*> channelClips = std::vector<const AudioClip*>(kChannels, nullptr);
};

AudioState& State() {
    static AudioState state;
    return state;
}

}  // namespace

bool Audio::Open(const std::string& driver) {
    auto& s = State();
    // A second Open keeps the running device and ignores the driver passed.
    if (s.open)
        return true;
    // The hint must come before the init call, which is where SDL picks its driver.
    if (!driver.empty())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Errorf("Audio: no audio driver ({}); the game goes on silent", SDL_GetError());
        return false;
    }
    // 44.1 kHz, 16-bit stereo; a buffer of 1024 sample frames is about 23 ms.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Errorf("Audio: no audio device ({}); the game goes on silent", Mix_GetError());
        // Undoes the successful init, so a later Open starts from the beginning.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    s.open = true;
    return true;
}

void Audio::Close() {
    auto& s = State();
    if (!s.open)
        return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::fill(s.channelClips.begin(), s.channelClips.end(), nullptr);
    s.open = false;
}

bool Audio::IsOpen() {
    return State().open;
}

int Audio::Play(const AudioClip& clip, float volume, int loops) {
    auto& s = State();
    if (!s.open || clip.Chunk() == nullptr)
        return -1;
    // Channel -1 asks the mixer for the first free one.
    int channel = Mix_PlayChannel(-1, clip.Chunk(), loops);
    if (channel < 0 || channel >= kChannels)
        return -1;
    // A mixer channel keeps its volume between sounds, so it is set for each play: 0.5 becomes 64
    // of 128, and values outside 0 to 1 are clamped.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    s.channelClips[channel] = &clip;
    return channel;
}

void Audio::Stop(int channel) {
    if (State().open && channel >= 0 && channel < kChannels)
        Mix_HaltChannel(channel);
}

bool Audio::IsPlaying(int channel) {
    return State().open && channel >= 0 && channel < kChannels && Mix_Playing(channel) != 0;
}

const AudioClip* Audio::ChannelClip(int channel) {
    if (channel < 0 || channel >= kChannels)
        return nullptr;
    return State().channelClips[channel];
}

void Audio::SetVolume(int channel, float volume) {
    if (State().open && channel >= 0 && channel < kChannels) {
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

// Scans all channels because one clip can sound on several. A channel since reused records the
// newer clip and is not halted.
void Audio::StopClip(const AudioClip* clip) {
    auto& s = State();
    for (int channel = 0; channel < kChannels; ++channel) {
        if (s.channelClips[channel] != clip)
            continue;
        if (s.open)
            Mix_HaltChannel(channel);
        s.channelClips[channel] = nullptr;
    }
}

void Audio::StopAll() {
    if (State().open)
        Mix_HaltChannel(-1);
}

}  // namespace engine
