#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillrun::testing {

// One target of the build map: the folders of its sources and the project targets it links.
struct Layer {
    std::string target;
    std::vector<std::string> folders;
    std::vector<std::string> deps;
    // Its source files: a file listed here belongs to this target alone among its folder's.
    std::vector<std::string> files;
};

struct Violation {
    std::string file;  // relative to the source root
    int line = 0;
    std::string include;
    std::string why;
};

// The map CMake writes (cmake/Layers.cmake): "target|folder,folder|dep,dep|file,file" lines.
std::vector<Layer> ReadLayers(const std::string& text);

// Every quoted include under the map's folders that its file's target may not use: a folder
// of a target it does not link (directly or through its deps), anything outside engine/
// from engine/, and the engine's detail headers (or a use of engine::detail) from game code.
std::vector<Violation> CheckIncludes(const std::filesystem::path& root, const std::vector<Layer>& layers);

std::string Describe(const Violation& v);

}  // namespace quillrun::testing
