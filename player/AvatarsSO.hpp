#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"
#include "player/AvatarPicture.hpp"

namespace quillrun {

// The avatar catalogue: pictures in display order and their ids, which accounts and
// rankings store.
class AvatarsSO {
public:
    // The catalogue shipped with the game; it lists picture names, each an image
    // resource beside it ("avatars/" + name).
    static constexpr std::string_view kCatalogueResource = "avatars/avatars";

    AvatarsSO() = default;
    explicit AvatarsSO(std::vector<AvatarPicture> avatars);

    // Reads a catalogue resource; a missing or bad one is logged and reported.
    static engine::Result<AvatarsSO> Load(std::string_view resource = kCatalogueResource);

    const std::vector<AvatarPicture>& Avatars() const { return _avatars; }
    void AddAvatar(AvatarPicture picture);

    // The number after the first "-" of the picture's name, or -1 when there is none.
    static int IDAvatar(const AvatarPicture& picture);
    // The first picture with this id, or null. Rebuilds the id list first when its
    // length no longer matches the pictures.
    const AvatarPicture* Avatar(int id) const;

private:
    std::vector<AvatarPicture> _avatars;
    mutable std::vector<int> _ids;
};

}  // namespace quillrun
