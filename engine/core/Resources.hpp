#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Resources are loaded by path without extension ("levels", "Translations/fr",
// "Dictionnary/en-GB/lang"), searched in each root in order; a file with the exact
// name wins over one with an extension (.json, .txt, .dawg, .png, .svg, .wav, .ogg).
class Resources {
public:
    // The roots in search order; by default those installed beside the program, else the build
    // tree's (the source resources, then those built at build time).
    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& Roots();

    // The file a resource path names, if any.
    static std::optional<std::string> Find(std::string_view path);
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::vector<std::byte>> LoadBytes(std::string_view path);

    // Restores the default roots.
    static void Reset();
};

}  // namespace engine
