/*
 * Loads sounds and shares them by name through a table of weak references, so a clip lives while
 * some caller holds it and is read again after that. Decoding needs the mixer: a clip loaded while
 * audio is closed has no chunk and length 0, and Audio::Play turns it down.
 */
#include "engine/audio/AudioClip.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>

#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace engine {
namespace {

// The transparent comparator lets Load search by string_view without building a string.
std::map<std::string, std::weak_ptr<AudioClip>, std::less<>>& Clips() {
    static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> clips;
    return clips;
}

}  // namespace

AudioClip::~AudioClip() {
    if (chunk_ != nullptr) {
        // Must precede the free, or a channel could go on reading released samples.
        Audio::StopClip(this);
        Mix_FreeChunk(chunk_);
    }
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    auto& clips = Clips();
    if (auto it = clips.find(name); it != clips.end()) {
        if (auto clip = it->second.lock())
            return clip;
    }
    std::string path = "sounds/" + std::string(name);
    auto bytes = Resources::LoadBytes(path);
    if (!bytes) {
        Log::Errorf("Audio: clip {} not found", path);
        return nullptr;
    }
    Mix_Chunk* chunk = nullptr;
    float length = 0;
    if (Audio::IsOpen()) {
        // The final 1 makes the mixer close the stream. The file bytes need to last just for this
        // call, as the chunk holds decoded samples.
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
        if (chunk == nullptr) {
            Log::Errorf("Audio: clip {} could not be decoded: {}", path, Mix_GetError());
            return nullptr;
        }
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        int bytesPerSample = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
        if (frequency > 0 && bytesPerSample > 0)
            length = static_cast<float>(chunk->alen) / bytesPerSample / frequency;
    }
    // The constructor is private, which rules out make_shared.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::string(name), chunk, length));
    clips[std::string(name)] = clip;
    return clip;
}

void AudioClip::Reset() {
    Clips().clear();
}

}  // namespace engine
