/*
 * Decodes pictures with SDL_image and keeps one shared texture per path for the whole process.
 * Load looks in the map first and otherwise passes the resource's bytes to Decode, which does not
 * cache and can be used alone.
 */
#include "engine/render/TextureCache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <unordered_map>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace engine {
namespace {

std::unordered_map<std::string, TexturePtr>& Cache() {
    static std::unordered_map<std::string, TexturePtr> cache;
    return cache;
}

}  // namespace

TexturePtr TextureCache::Decode(const void* data, size_t size, std::string_view name) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes SDL_image close the stream, on failure as well. The bytes are needed only during
    // this call.
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (surface == nullptr) {
        Log::Errorf("Render: picture {} could not be read: {}", name, IMG_GetError());
        return nullptr;
    }
    return std::make_shared<Texture>(surface, std::string(name));
}

TexturePtr TextureCache::Load(std::string_view path) {
    std::string key(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    TexturePtr texture;
    if (auto bytes = Resources::LoadBytes(path)) {
        texture = Decode(bytes->data(), bytes->size(), path);
    } else {
        Log::Errorf("Render: picture {} not found", path);
    }
    // Failures are cached too, so a missing picture is reported once, not every frame.
    cache.emplace(key, texture);
    return texture;
}

// Drops only the cache's references, so textures held elsewhere live on. Remembered failures go
// too, and those paths are tried again.
void TextureCache::Reset() {
    Cache().clear();
}

}  // namespace engine
