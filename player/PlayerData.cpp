#include "player/PlayerData.hpp"

#include "engine/prefs/PrefsStore.hpp"

namespace quillrun {

namespace {
constexpr std::string_view kUsernameKey = "USERNAME";
constexpr std::string_view kUuidKey = "UUID";
constexpr std::string_view kSignatureKey = "SIGNATURE";
constexpr std::string_view kAvatarKey = "AVATAR_ID";
}  // namespace

std::string PlayerData::PlayerName() {
    return engine::PrefsStore::GetString(kUsernameKey);
}
void PlayerData::SetPlayerName(std::string_view value) {
    engine::PrefsStore::SetString(kUsernameKey, value);
}
std::string PlayerData::Uuid() {
    return engine::PrefsStore::GetString(kUuidKey);
}
void PlayerData::SetUuid(std::string_view value) {
    engine::PrefsStore::SetString(kUuidKey, value);
}
std::string PlayerData::Signature() {
    return engine::PrefsStore::GetString(kSignatureKey);
}
void PlayerData::SetSignature(std::string_view value) {
    engine::PrefsStore::SetString(kSignatureKey, value);
}
int PlayerData::AvatarID() {
    return engine::PrefsStore::GetInt(kAvatarKey, 0);
}
void PlayerData::SetAvatarID(int value) {
    engine::PrefsStore::SetInt(kAvatarKey, value);
}

void PlayerData::Save(const PlayerData& playerData) {
    SetPlayerName(playerData.username.value_or(""));
    SetSignature(playerData.signature.value_or(""));
    SetUuid(playerData.uuid.value_or(""));
    SetAvatarID(playerData.avatar_id);
}

}  // namespace quillrun
