#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Where the window was and how large, kept in a small file of the data directory so the
// next start opens it the same way.
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;

    static constexpr int kMinWidth = 180;
    static constexpr int kMinHeight = 320;
    static constexpr int kMaxSide = 16384;

    // The saved geometry, or none when the file is missing or not one (a size outside the
    // window's limits counts as damaged).
    static std::optional<WindowGeometry> Load(const std::filesystem::path& file);
    // Writes through a temporary file and a rename; false (logged) when it cannot.
    bool Save(const std::filesystem::path& file) const;
};

}  // namespace engine
