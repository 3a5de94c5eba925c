/*
 * Parses the command line, runs the game and turns its result into the process exit code,
 * replacing the process with a fresh one when the game asks to start again.
 */
#include <unistd.h>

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
    int code = quillrun::RunApplication(options.Value());
    if (code != quillrun::kRestartExitCode)
        return code;
    // The same command line again, less a voucher link that was already handed over.
    std::vector<char*> again{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (options->link.empty() || options->link != argv[i])
            again.push_back(argv[i]);
    }
    // execv needs a null-terminated list and returns only on failure, so the lines after it run
    // only when the restart did not happen.
    again.push_back(nullptr);
    execv("/proc/self/exe", again.data());
    std::perror("quillrun: cannot start again");
    return 1;
}
