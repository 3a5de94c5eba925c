#include <cstdio>

#include "app/startup/CommandLine.hpp"
#include "game/Application.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto options = quillrun::ParseCommandLine(arguments);
    if (!options) {
        std::fprintf(stderr, "quillrun: %s\n%s", options.Error().c_str(),
                     quillrun::CommandLineUsage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(quillrun::CommandLineUsage().c_str(), stdout);
        return 0;
    }
    return quillrun::RunApplication(options.Value());
}
