#pragma once

#include <cstdint>
#include <string>

namespace quillrun {

// The game's options: --headless, --scene NAME (instead of the start-up scene),
// --frames N (stop after N frames), --screenshot FILE (after the last frame, save the
// 1080 x 1920 canvas as PNG).
struct CommandLine {
    bool headless = false;
    std::string scene;
    std::uint64_t frames = 0;
    std::string screenshot;
    std::string error;  // set when the arguments cannot be understood

    static CommandLine Parse(int argc, const char* const* argv);
};

}  // namespace quillrun
