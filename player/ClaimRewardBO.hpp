#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillrun {

// The claim of one tournament reward: body and answer.
struct ClaimRewardBO {
    std::string user_uuid;
    int tournament_id = 0;
    // In an answer: empty or absent on success.
    std::optional<std::string> error;
    std::string signature;

    static void JsonFields(auto& self, auto& field) {
        field("user_uuid", self.user_uuid);
        field("tournament_id", self.tournament_id);
        field("error", self.error);
        field("signature", self.signature);
    }

    ClaimRewardBO() = default;
    ClaimRewardBO(std::string user_uuid, int tournament_id);

    // Signs with the player's score in that tournament.
    void CalculateSignature(int score);
    // user_uuid-tournament_id, the claim salt, then the score.
    std::string SignatureBeforeComputation(int score) const;
    std::string ToJson() const;
    // An answer read with exact member names.
    static bool FromJson(std::string_view text, ClaimRewardBO& out, std::string& error);
};

}  // namespace quillrun
