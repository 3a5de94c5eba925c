#pragma once

#include "app/startup/CommandLine.hpp"

namespace quillrun {

// Runs the game with its options until the window closes or --frames ends it; the exit code.
int RunApplication(const CommandLineOptions& options);

constexpr const char* kStartupScene = "Startup";

// RunApplication's answer when the game must start again on the same command line (an import
// replaced the progress every screen has read).
constexpr int kRestartExitCode = 75;

}  // namespace quillrun
