#pragma once

#include <string>

namespace quillrun {

// One avatar picture of the catalogue: its asset name ("avatar-12", which carries the
// id) and the resource path of its image.
struct AvatarPicture {
    std::string Name;
    std::string Path;
};

}  // namespace quillrun
