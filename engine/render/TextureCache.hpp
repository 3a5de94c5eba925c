#pragma once

#include <string_view>

#include "engine/render/Texture.hpp"

namespace engine {

// Pictures loaded by resource path (PNG or SVG through SDL2_image), loaded once and shared.
class TextureCache {
public:
    // The picture at a resource path ("pictures/star"); nothing, with one log line, when the
    // file is missing or unreadable.
    static TexturePtr Load(std::string_view path);
    // Reads a picture from bytes; `name` is for log lines.
    static TexturePtr Decode(const void* data, size_t size, std::string_view name);
    static void Reset();
};

}  // namespace engine
