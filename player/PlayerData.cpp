/*
 * Keeps the online account in two forms: a record that can be signed and written as JSON, and four
 * preference keys holding the stored copy. Save carries a record over to those keys but leaves its
 * error behind. CalculateSingature covers the uuid, name and avatar as they are at the call, so it
 * has to run after they are set.
 */
#include "player/PlayerData.hpp"

#include <fmt/format.h>

#include "engine/json/JsonBinder.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "player/Crypto.hpp"
#include "player/Deployment.hpp"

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

// With uuid "u1", salt "S", name "ann" and avatar 3 this gives "u1Sann-3"; changing the order or
// the one separator changes the signature.
std::string PlayerData::SignatureBeforeComputation() const {
    const auto& settings = Deployment::Settings();
    const std::string& id = uuid && !uuid->empty() ? *uuid : settings.no_uuid_placeholder;
    return fmt::format("{}{}{}-{}", id, settings.account_salt, username.value_or(""), avatar_id);
}

bool PlayerData::CalculateSingature() {
    if (!username || username->empty())
        return false;
    signature = Crypto::Signature(SignatureBeforeComputation());
    return true;
}

namespace {
void EraseAll(std::string& text, std::string_view what) {
    // Searching again from the erased place also finds a match that has just closed up against it.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}
}  // namespace

std::string PlayerData::ToJson() const {
    std::string text = engine::JsonBinder::Write(*this);
    if (!uuid || uuid->empty()) {
        // The leading comma goes with the member, so the JSON stays well formed. Quotes inside a
        // username are escaped, so the pattern cannot match there.
        EraseAll(text, ",\"uuid\":\"\"");
        EraseAll(text, ",\"error\":\"\"");
    }
    return text;
}

void PlayerData::Save(const PlayerData& playerData) {
    SetPlayerName(playerData.username.value_or(""));
    SetSignature(playerData.signature.value_or(""));
    SetUuid(playerData.uuid.value_or(""));
    SetAvatarID(playerData.avatar_id);
}

}  // namespace quillrun
