/*
 * Plays the backend for account, score and reward posts on a test's HTTPS server. Install
 * registers the routes, which by default echo the posted fields in a successful answer; tests can
 * replace the score answer per tournament and the reward answer as a whole. Handlers run on the
 * server's threads while the test scripts answers from its own, so the scripted answers and the
 * claims sit behind a mutex.
 */
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "tests/support/https/HttpsTestServer.hpp"

namespace testsupport {

// The backend's three POST routes as the game relies on them, with answers a test can
// override per tournament.
class FakeBackend {
public:
    // An empty body stands for the default answer. For scores the status still applies, so {503,
    // ""} sends the default body with status 503.
    struct Answer {
        int status = 200;
        std::string body;
    };

    // The score and reward handlers keep a pointer to this object, so it must outlive the running
    // server.
    void Install(HttpsTestServer& server) {
        auto& s = server.Server();
        // The username picks the outcome: empty is refused, "taken" is unavailable, and any other
        // name gets a uuid made from it, such as "uuid-ann" for "ann". Refusals still have status
        // 200 and are told apart by the error member.
        s.Post("/quillrun/user", [](const httplib::Request& req, httplib::Response& res) {
            auto body = nlohmann::json::parse(req.body, nullptr, false);
            std::string name = body.value("username", "");
            if (name.empty()) {
                res.set_content(R"({"error":"invalid_username"})", "application/json");
            } else if (name == "taken") {
                res.set_content(R"({"username":"taken","avatar_id":1,"error":"unavailable_username"})",
                                "application/json");
            } else {
                nlohmann::ordered_json answer = {{"username", name},
                                                 {"avatar_id", body.value("avatar_id", 0)},
                                                 {"signature", body.value("signature", "")},
                                                 {"uuid", "uuid-" + name},
                                                 {"error", ""}};
                res.set_content(answer.dump(), "application/json");
            }
        });
        s.Post("/quillrun/tournament/score", [this](const httplib::Request& req, httplib::Response& res) {
            int now = ++inFlight_;
            maxInFlight_ = std::max(maxInFlight_.load(), now);
            // Holding each post for 30 ms gives a second one time to arrive, so posts sent in
            // parallel show up in the maximum.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            auto body = nlohmann::json::parse(req.body, nullptr, false);
            int id = body.value("tournament_id", 0);
            Answer answer;
            {
                // The answer is copied under the lock, which is released before the response is
                // built.
                std::lock_guard lock(mutex_);
                if (auto it = scoreAnswers_.find(id); it != scoreAnswers_.end())
                    answer = it->second;
            }
            if (answer.body.empty()) {
                // The default accepts the score with rank 3 and an updated_at one second after the
                // posted ts, so a test can tell the backend's time from the local one.
                nlohmann::ordered_json ok = {{"user_uuid", body.value("user_uuid", "")},
                                             {"uuid", body.value("user_uuid", "")},
                                             {"tournament_id", id},
                                             {"score", body.value("score", 0)},
                                             {"ts", body.value("ts", 0)},
                                             {"signature", ""},
                                             {"rank", 3},
                                             {"updated_at", body.value("ts", 0) + 1},
                                             {"error", ""}};
                answer.body = ok.dump();
            }
            res.status = answer.status;
            res.set_content(answer.body, "application/json");
            // Counted down before the response goes out, so a post sent only after this answer
            // does not count as overlapping.
            --inFlight_;
        });
        s.Post("/quillrun/tournament/reward", [this](const httplib::Request& req, httplib::Response& res) {
            auto body = nlohmann::json::parse(req.body, nullptr, false);
            int id = body.value("tournament_id", 0);
            std::lock_guard lock(mutex_);
            // A scripted answer is sent as it is and returns before the claim is recorded, so it
            // does not use up the tournament's reward.
            if (claimAnswer_.status != 200 || !claimAnswer_.body.empty()) {
                res.status = claimAnswer_.status;
                res.set_content(claimAnswer_.body, "application/json");
                return;
            }
            // emplace inserts only the first time, so the first claim for a tournament succeeds
            // and later ones get "already_claimed". The key is the tournament alone; the user is
            // not considered.
            bool first = claimed_.emplace(id, true).second;
            res.set_content(first ? nlohmann::ordered_json{{"user_uuid", body.value("user_uuid", "")},
                                                           {"tournament_id", id},
                                                           {"error", ""},
                                                           {"signature", ""}}
                                        .dump()
                                  : R"({"error":"already_claimed"})",
                            "application/json");
        });
    }

    void SetScoreAnswer(int tournamentId, Answer answer) {
        std::lock_guard lock(mutex_);
        scoreAnswers_[tournamentId] = std::move(answer);
    }
    void SetClaimAnswer(Answer answer) {
        std::lock_guard lock(mutex_);
        claimAnswer_ = std::move(answer);
    }
    // The highest number of score posts handled at the same moment; 1 means they came one after
    // another.
    int MaxScorePostsAtOnce() const { return maxInFlight_; }

private:
    std::mutex mutex_;
    std::map<int, Answer> scoreAnswers_;
    Answer claimAnswer_;
    std::map<int, bool> claimed_;
    std::atomic<int> inFlight_{0};
    std::atomic<int> maxInFlight_{0};
};

}  // namespace testsupport
