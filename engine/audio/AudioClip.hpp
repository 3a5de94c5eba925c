#pragma once

#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

// A short sound held in memory, loaded by resource path "sounds/" + name (WAV or OGG).
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The clip, shared between callers; nothing (with one log line) when the file is missing
    // or cannot be decoded. Works while audio is silent too, so nothing else changes.
    static std::shared_ptr<AudioClip> Load(std::string_view name);
    static void Reset();

    const std::string& Name() const { return name_; }
    Mix_Chunk* Chunk() const { return chunk_; }
    // Length in seconds, as decoded.
    float Length() const { return length_; }

private:
    AudioClip(std::string name, Mix_Chunk* chunk, float length)
        : name_(std::move(name)), chunk_(chunk), length_(length) {}

    std::string name_;
    Mix_Chunk* chunk_ = nullptr;
    float length_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
