#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillrun {

// The online account. As a record it is the body and answer of account creation;
// its static properties read and write the stored account on every access.
struct PlayerData {
    std::optional<std::string> username;
    int avatar_id = 0;
    // 64 lower-case hex digits.
    std::optional<std::string> signature;
    // Assigned by the backend; empty in the create request.
    std::optional<std::string> uuid;
    // In an answer: empty or absent on success, otherwise an error code.
    std::optional<std::string> error;

    static void JsonFields(auto& self, auto& field) {
        field("username", self.username);
        field("avatar_id", self.avatar_id);
        field("signature", self.signature);
        field("uuid", self.uuid);
        field("error", self.error);
    }

    // False, leaving the signature as it is, when the name is none or empty.
    bool CalculateSingature();
    // The uuid (or the placeholder when there is none), the account salt, username-avatar_id.
    std::string SignatureBeforeComputation() const;
    // The serializer's text; without a uuid the empty uuid and error members are left out.
    std::string ToJson() const;

    // Stored account; absent keys read as "" and 0, never none.
    static std::string PlayerName();
    static void SetPlayerName(std::string_view value);
    static std::string Uuid();
    static void SetUuid(std::string_view value);
    static std::string Signature();
    static void SetSignature(std::string_view value);
    static int AvatarID();
    static void SetAvatarID(int value);
    // The player has an account when the stored name is not empty.
    static bool HasAccount() { return !PlayerName().empty(); }

    // Stores username, signature, uuid and avatar_id, in this order (none as "").
    static void Save(const PlayerData& playerData);
};

}  // namespace quillrun
