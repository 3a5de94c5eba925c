/*
 * Opens fonts through SDL_ttf and caches them for the whole program. Get looks up family, size and
 * weight, and on a miss Open builds the font from file bytes that FileBytes loads once. Failures
 * are cached as well, so a missing file is not searched for again until Reset empties everything.
 */
#include "engine/ui/Font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace engine {
namespace {

struct FontState {
    // The file bytes must outlive the fonts that read them.
    std::map<std::string, std::shared_ptr<std::vector<std::byte>>> files;
    // Two keys can hold the same pointer, as a missing family stores the default family's font
    // under its own name.
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts;
    std::set<std::string> reported;
};

FontState& State() {
    static FontState state;
    return state;
}

std::shared_ptr<std::vector<std::byte>> FileBytes(const std::string& path) {
    auto& s = State();
    if (auto it = s.files.find(path); it != s.files.end())
        return it->second;
    std::shared_ptr<std::vector<std::byte>> bytes;
    if (auto loaded = Resources::LoadBytes(path))
        bytes = std::make_shared<std::vector<std::byte>>(std::move(*loaded));
    // A failed load is stored as null, which find then returns like any other result.
    s.files[path] = bytes;
    return bytes;
}

TTF_Font* Open(const std::string& family, int size, bool bold) {
    auto bytes = FileBytes("fonts/" + family + (bold ? "-Bold.ttf" : "-Regular.ttf"));
    bool synthetic = false;
    // Without a bold file the regular one is used, and SDL_ttf thickens it.
    if (!bytes && bold) {
        bytes = FileBytes("fonts/" + family + "-Regular.ttf");
        synthetic = true;
    }
    if (!bytes)
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The 1 lets SDL_ttf close the stream along with the font; the bytes themselves stay owned by
    // the files map.
    TTF_Font* font = TTF_OpenFontRW(rw, 1, size);
    if (font != nullptr && synthetic)
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    return font;
}

}  // namespace

TTF_Font* Font::Get(std::string_view family, int pixelSize, bool bold) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Errorf("Text: font engine could not start: {}", TTF_GetError());
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto& s = State();
    std::string name = family.empty() ? std::string(kDefaultFamily) : std::string(family);
    auto key = std::make_tuple(name, pixelSize, bold);
    if (auto it = s.fonts.find(key); it != s.fonts.end())
        return it->second;
    TTF_Font* font = Open(name, pixelSize, bold);
    if (font == nullptr && name != kDefaultFamily) {
        if (s.reported.insert(name).second)
            Log::Errorf("Text: font {} not found, using {}", name, kDefaultFamily);
        // Recurses at most once, because the default family does not enter this branch.
        font = Get(kDefaultFamily, pixelSize, bold);
        s.fonts[key] = font;
        return font;
    }
    if (font == nullptr && s.reported.insert(name).second) {
        Log::Errorf("Text: font {} not found; text is not drawn", name);
    }
    s.fonts[key] = font;
    return font;
}

void Font::Reset() {
    auto& s = State();
    // Shared fallback fonts appear under several keys and must be closed just once.
    std::set<TTF_Font*> closed;
    for (auto& [key, font] : s.fonts) {
        if (font != nullptr && closed.insert(font).second)
            TTF_CloseFont(font);
    }
    s.fonts.clear();
    // Dropped only after the fonts are closed, as open fonts still read from these bytes.
    s.files.clear();
    s.reported.clear();
    if (TTF_WasInit())
        TTF_Quit();
}

}  // namespace engine
