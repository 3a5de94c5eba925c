/*
 * Builds, signs and reads the JSON record for claiming a tournament reward. For a request,
 * construct it, call CalculateSignature and then ToJson, since writing does not sign by itself.
 * The salt comes from Deployment, which must be set before signing.
 */
#include "player/ClaimRewardBO.hpp"

#include <fmt/format.h>

#include "engine/json/JsonBinder.hpp"
#include "player/Crypto.hpp"
#include "player/Deployment.hpp"

namespace quillrun {

ClaimRewardBO::ClaimRewardBO(std::string userUuid, int tournamentId)
    : user_uuid(std::move(userUuid)), tournament_id(tournamentId) {}

std::string ClaimRewardBO::SignatureBeforeComputation(int score) const {
    // User "u1", tournament 7 and score 30 give "u1-7", the salt, then "30". The order and the
    // single dash are part of what is hashed, so changing either changes the signature.
    return fmt::format("{}-{}{}{}", user_uuid, tournament_id, Deployment::Settings().claim_salt, score);
}

void ClaimRewardBO::CalculateSignature(int score) {
    signature = Crypto::Signature(SignatureBeforeComputation(score));
}

std::string ClaimRewardBO::ToJson() const {
    return engine::JsonBinder::Write(*this);
}

bool ClaimRewardBO::FromJson(std::string_view text, ClaimRewardBO& out, std::string& error) {
    auto read = engine::JsonBinder::Read<ClaimRewardBO>(text, engine::JsonNames::Exact);
    if (!read) {
        error = read.Error();
        return false;
    }
    // Reached only after a good read: on failure out keeps its old content and error is set.
    out = std::move(read).Value();
    return true;
}

}  // namespace quillrun
