#pragma once

#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Fonts by family name and pixel size, opened once from resources "fonts/<Family>-Regular.ttf"
// and "fonts/<Family>-Bold.ttf". An unknown family falls back to the default one.
class Font {
public:
    static constexpr std::string_view kDefaultFamily = "Comfortaa";

    // The font, or null (logged once per family) when no font file can be read.
    static TTF_Font* Get(std::string_view family, int pixelSize, bool bold);
    // Closes every font; the next Get opens them again.
    static void Reset();
};

}  // namespace engine
