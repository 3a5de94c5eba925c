/*
 * Maps resource paths to files under one process-wide list of roots and reads them whole. Both
 * loaders go through Find, so the path check and search order are the same for each, and a failed
 * lookup or open gives an empty optional. The list is built on first use; SetRoots and Reset
 * replace it without a lock, so no other thread may be loading meanwhile.
 */
#include "engine/core/Resources.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Found from the program's own place: the installed folder beside it, else the build tree it was
// built in. The build gives the two layouts, relative to the program's folder.
std::vector<std::string> DefaultRoots() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the working directory stands in for the program's folder.
    std::filesystem::path folder = ec ? std::filesystem::current_path(ec) : self.parent_path();
    std::filesystem::path installed = (folder / QUILLRUN_INSTALLED_RESOURCES).lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return {installed.string()};
    std::vector<std::string> roots;
    for (const char* root : QUILLRUN_BUILD_RESOURCES) roots.push_back((folder / root).lexically_normal().string());
    return roots;
}

std::vector<std::string>& RootList() {
    static std::vector<std::string> roots = DefaultRoots();
    return roots;
}

bool SafeRelative(std::string_view path) {
    // Resource paths come from data files: keep them inside the roots.
    if (path.empty() || path.front() == '/') return false;
    std::filesystem::path p{std::string(path)};
    // Whole components are compared, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

void Resources::SetRoots(std::vector<std::string> roots) { RootList() = std::move(roots); }
const std::vector<std::string>& Resources::Roots() { return RootList(); }
void Resources::Reset() { RootList() = DefaultRoots(); }

std::optional<std::string> Resources::Find(std::string_view path) {
    if (!SafeRelative(path)) return std::nullopt;
    static const char* kExtensions[] = {"", ".json", ".txt", ".dawg", ".png", ".svg", ".wav", ".ogg"};
    // Roots are the outer loop: "levels.json" in the first root wins over a plain "levels" in the
    // second.
    for (const auto& root : RootList()) {
        for (const char* ext : kExtensions) {
            std::filesystem::path candidate = std::filesystem::path(root) / (std::string(path) + ext);
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::byte>> Resources::LoadBytes(std::string_view path) {
    auto file = Find(path);
    if (!file) return std::nullopt;
    // Opened at the end so that tellg gives the size; the seek back to 0 must come before the
    // read.
    std::ifstream in(*file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    auto size = static_cast<std::streamsize>(in.tellg());
    if (size < 0) return std::nullopt;
    std::vector<std::byte> bytes(static_cast<size_t>(size));
    in.seekg(0);
    // A short read sets the fail state and drops the partial bytes, while an empty file gives an
    // empty vector.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Find(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace engine
