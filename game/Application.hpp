#pragma once

#include "app/startup/CommandLine.hpp"

namespace quillrun {

// Runs the game with its options until the window closes or --frames ends it; the exit code.
int RunApplication(const CommandLineOptions& options);

constexpr const char* kStartupScene = "Startup";

}  // namespace quillrun
