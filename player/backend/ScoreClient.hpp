#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/task/Task.hpp"
#include "player/ScoreBO.hpp"

namespace quillrun {

// What became of one score post.
struct ScorePostResult {
    enum class Outcome {
        Posted,   // the backend acknowledged it: it left the device's pending posts
        Kept,     // not acknowledged (offline, an unreadable answer, a failing server): still pending
        Refused,  // refused for good (a bad signature, a closed tournament): no longer pending
    };
    Outcome outcome = Outcome::Kept;
    // The post as sent, so a retry sends the very same try, score and signature.
    ScoreBO sent;
    // The backend's answer when one could be read.
    std::optional<ScoreBO> answer;
    // The server could not be reached.
    bool offline = false;

    bool Posted() const { return outcome == Outcome::Posted; }
};

// The tournament score post. Every post is kept on the device before it is sent, in one store
// transaction with the pending list, and stays there until the backend acknowledges it or
// refuses it for good: a kill at any moment, an offline win, an error page or a later post to
// the same tournament never loses one. The backend keeps each player's best.
class ScoreClient {
public:
    // Key of the kept posts: a JSON array of their bodies, oldest first.
    static constexpr std::string_view kPendingKey = "SCORE_POSTS_PENDING";

    // Signs the score of the tournament game just won (with its move log, a JSON value, when
    // there is one), keeps it and posts it; after an acknowledgement the other pending posts
    // follow, one after another. The task ends with this post's result. Routines of the Player
    // service: they end with it.
    static engine::Task<ScorePostResult> SendScore(int tournamentId, int score,
                                                   std::optional<std::string> moves = std::nullopt);
    // Posts a post again as it was first sent (the results screen's retry), kept until answered.
    static engine::Task<ScorePostResult> Send(ScoreBO post);
    // Sends every pending post, oldest first, each after the one before has ended; a call
    // while a re-send runs makes it look at the list again when it is through.
    static engine::Task<void> ResendPending();
    // Whether a re-send is running.
    static bool Resending();

    // The posts kept on the device, oldest first: those of this client, then a tournament left
    // in the pending list by an older game with its one stored copy.
    static std::vector<ScoreBO> Pending();
};

}  // namespace quillrun
