#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "server/RateLimiter.hpp"
#include "server/ScoreVerifier.hpp"
#include "server/ServerLimits.hpp"
#include "server/Store.hpp"
#include "settings/DeploymentSettings.hpp"

namespace quillrun::server {

// An answer: always a JSON object. `refusal` says why a request was refused, for the log; it never
// holds a salt or a body.
struct ApiResponse {
    int status = 200;
    std::string body;
    std::string refusal;
};

// The backend's requests, independent of the HTTP layer so tests and tools can drive them.
class Api {
public:
    using Clock = std::function<std::int64_t()>;

    Api(const DeploymentSettings& settings, Store& store, ScoreVerifier verifier, Clock clock,
        const ServerLimits& limits = {});
    const DeploymentSettings& Settings() const { return settings_; }

    ApiResponse CreateUser(const std::string& body);
    ApiResponse PostScore(const std::string& body);
    ApiResponse ClaimReward(const std::string& body);
    ApiResponse UserInfo(const std::string& uuid);
    ApiResponse LookUpVoucher(const std::string& code);
    ApiResponse RedeemVoucher(const std::string& code);
    // A word the game refused that the player disputes; a re-send of a stored report is answered
    // as a success and stored once.
    ApiResponse ReportWord(const std::string& body);

    // Per-address admission, checked before any request is handled.
    bool AdmitAddress(const std::string& address) { return addresses_.Allow(address); }
    // Set when something the documents show has changed.
    bool TakeDocumentsDirty() { return documentsDirty_.exchange(false); }

private:
    bool AdmitPlayer(const std::string& uuid) { return players_.Allow(uuid); }

    const DeploymentSettings& settings_;
    Store& store_;
    ScoreVerifier verifier_;
    Clock clock_;
    std::size_t maxBodyBytes_;
    RateLimiter addresses_;
    RateLimiter players_;
    std::atomic<bool> documentsDirty_{true};
};

// A tournament as the documents and the rewards answer show it.
nlohmann::ordered_json TournamentDocument(const TournamentRow& row);

}  // namespace quillrun::server
