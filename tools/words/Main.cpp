#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "tools/words/WordsCommand.hpp"

int main(int argc, char** argv) {
    // Answers go to stdout; of the logs only errors reach stderr, as one line each.
    engine::Log::SetEcho(false);
    engine::Log::AddObserver([](engine::Log::Level level, std::string_view line) {
        if (level == engine::Log::Level::Error)
            std::cerr << line << '\n';
    });
    std::vector<std::string> args(argv + 1, argv + argc);
    return quillrun::tools::WordsCommand::Run(args, std::cout, std::cerr);
}
