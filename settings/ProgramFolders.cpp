/*
 * Finds the program's data by starting from the running executable's folder, testing anew on each
 * request for an installed resources folder and otherwise answering with build tree paths.
 */
#include "settings/ProgramFolders.hpp"

#include <system_error>

namespace quillrun {
namespace {

std::filesystem::path InstalledData() {
    return ProgramFolder() / ".." / "share" / "quillrun";
}

bool Installed() {
    std::error_code ec;
    return std::filesystem::is_directory(InstalledData() / "resources", ec);
}

}  // namespace

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    // Linux links this entry to the running binary, so the answer does not depend on the working
    // directory, which serves only when the link cannot be read.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : self.parent_path();
}

std::vector<std::string> ResourceRoots() {
    if (Installed()) {
        return {(InstalledData() / "resources").lexically_normal().string()};
    }
    auto build = (ProgramFolder() / "..").lexically_normal();
    return {(build / "source-resources").string(), (build / "resources").string()};
}

std::filesystem::path ShippedSettingsFile() {
    if (Installed()) {
        return (InstalledData() / "settings.json").lexically_normal();
    }
    return (ProgramFolder() / ".." / "deploy" / "settings.json").lexically_normal();
}

}  // namespace quillrun
