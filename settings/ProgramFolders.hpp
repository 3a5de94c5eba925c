#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillrun {

// Where a program's files are, found from the program's own place so an installed copy works
// wherever it was installed: <bin>/../share/quillrun when that exists, else the build tree the
// program was built in (<bin>/..), whose source-resources and deploy link to the sources.
std::filesystem::path ProgramFolder();

// The resource folders in search order: the installed one, else the build tree's source
// resources and then those made at build time.
std::vector<std::string> ResourceRoots();

// The deployment settings that ship with the program.
std::filesystem::path ShippedSettingsFile();

}  // namespace quillrun
