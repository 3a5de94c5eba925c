/*
 * Loads the avatar list from a JSON resource and finds pictures by the number in their names. Load
 * turns each listed name into a picture with a path beside the catalogue. Avatar searches a
 * parallel list of ids that it derives through IDAvatar when needed, so ids are not stored in the
 * file.
 */
#include "player/AvatarsSO.hpp"

#include <charconv>
#include <string>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/json/JsonBinder.hpp"

namespace quillrun {

namespace {

// The catalogue file: {"Avatars":["avatar-1", ...]}.
struct CatalogueFile {
    std::vector<std::string> Avatars;

    static void JsonFields(auto& self, auto& field) { field("Avatars", self.Avatars); }
};

}  // namespace

AvatarsSO::AvatarsSO(std::vector<AvatarPicture> avatars) : _avatars(std::move(avatars)) {}

engine::Result<AvatarsSO> AvatarsSO::Load(std::string_view resource) {
    auto text = engine::Resources::LoadText(resource);
    if (!text) {
        engine::Log::Errorf("Player: avatar catalogue \"{}\" is missing", resource);
        return engine::Result<AvatarsSO>::Fail("avatar catalogue missing");
    }
    auto file = engine::JsonBinder::Read<CatalogueFile>(*text, engine::JsonNames::IgnoreCase);
    if (!file.Ok()) {
        engine::Log::Errorf("Player: avatar catalogue \"{}\": {}", resource, file.Error());
        return engine::Result<AvatarsSO>::Fail(file.Error());
    }
    std::string folder(resource);
    auto slash = folder.rfind('/');
    // Keeps the slash, so "avatars/avatars" gives "avatars/" and the name "avatar-1" gets the path
    // "avatars/avatar-1". A resource without a slash gives an empty folder.
    folder = slash == std::string::npos ? "" : folder.substr(0, slash + 1);
    std::vector<AvatarPicture> pictures;
    for (auto& name : file.Value().Avatars) {
        pictures.push_back(AvatarPicture{name, folder + name});
    }
    return engine::Result<AvatarsSO>(AvatarsSO(std::move(pictures)));
}

void AvatarsSO::AddAvatar(AvatarPicture picture) {
    _avatars.push_back(std::move(picture));
}

int AvatarsSO::IDAvatar(const AvatarPicture& picture) {
    auto dash = picture.Name.find('-');
    if (dash == std::string::npos) {
        return -1;
    }
    std::string_view rest = std::string_view(picture.Name).substr(dash + 1);
    int id = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
    // The whole rest must be a number that fits an int: "avatar-12" gives 12, while "avatar-",
    // "avatar-12b" and an overflowing number give -1.
    if (rest.empty() || error != std::errc() || end != rest.data() + rest.size()) {
        return -1;
    }
    return id;
}

const AvatarPicture* AvatarsSO::Avatar(int id) const {
    // Pictures are only ever appended, so a differing length is enough to notice a stale list.
    // _ids[i] belongs to _avatars[i], hence the full rebuild in order.
    if (_ids.size() != _avatars.size()) {
        _ids.clear();
        for (const auto& picture : _avatars) {
            _ids.push_back(IDAvatar(picture));
        }
    }
    for (std::size_t i = 0; i < _ids.size(); ++i) {
        if (_ids[i] == id) {
            // Points into the vector, so a later AddAvatar can invalidate it.
            return &_avatars[i];
        }
    }
    return nullptr;
}

}  // namespace quillrun
