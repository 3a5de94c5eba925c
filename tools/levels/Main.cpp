/*
 * Sends error logs to stderr, then passes the arguments after the program name to RunLevelsCommand
 * and exits with its status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "tools/levels/LevelsCommand.hpp"

int main(int argc, char** argv) {
    // Of the logs only errors reach stderr, one line each.
    engine::Log::SetEcho(false);
    // A string_view need not end in a null, so its length bounds the print.
    engine::Log::AddObserver([](engine::Log::Level level, std::string_view line) {
        if (level == engine::Log::Level::Error)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    return quillrun::levels::RunLevelsCommand(std::vector<std::string>(argv + 1, argv + argc), stdout,
                                              stderr);
}
