#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillrun {

// A tournament score: the body and answer of a score post, and the copy kept on the device
// per tournament (the values of its last post; ScoreClient keeps every unacknowledged post
// itself, to send it again later).
struct ScoreBO {
    static constexpr std::string_view kPlaceholderUuid = "00000000-0000-0000-0000-000000000000";
    static constexpr std::string_view kPlaceholderSignature = "ffffffff-ffff-ffff-ffff-ffffffffffff";

    std::string user_uuid{kPlaceholderUuid};
    // In an answer: the uuid the game stores back.
    std::optional<std::string> uuid;
    int tournament_id = 3;
    int score = 32000;
    // Unix seconds.
    int ts = 1623672155;
    std::string signature{kPlaceholderSignature};
    // In an answer: the player's rank and the time of the stored score.
    int rank = 0;
    int updated_at = 0;
    // In an answer: empty on success, otherwise an error text; absent is not a success.
    std::optional<std::string> error;
    // The game's move log as a JSON value, which the backend replays; sent after the other
    // members, and only when present.
    std::optional<std::string> moves;

    static void JsonFields(auto& self, auto& field) {
        field("user_uuid", self.user_uuid);
        field("uuid", self.uuid);
        field("tournament_id", self.tournament_id);
        field("score", self.score);
        field("ts", self.ts);
        field("signature", self.signature);
        field("rank", self.rank);
        field("updated_at", self.updated_at);
        field("error", self.error);
    }

    ScoreBO() = default;
    // A new score, signed.
    ScoreBO(std::string user_uuid, int tournament_id, int score, int ts);
    // The copy stored for this tournament, signed.
    explicit ScoreBO(int tournament_id);

    void CalculateSignature();
    // user_uuid-score-tournament_id, the score salt, then ts.
    std::string SignatureBeforeComputation() const;
    void SaveFromLocal() const;
    void SaveFromBack() const;
    // The nine members in order, then "moves" when there is a move log.
    std::string ToJson() const;
    // An answer read with exact member names; fails on a body that is not an object.
    static bool FromJson(std::string_view text, ScoreBO& out, std::string& error);

    // Stored copy of one tournament; absent keys read as "" and 0.
    static std::string StoredUUID(int tournamentId);
    static int StoredSCORE(int tournamentId);
    static int StoredTIMESTAMP(int tournamentId);
    static int StoredRANK(int tournamentId);
    // KEY + "_" + id + suffix ("SCOREBO_12_SCORE").
    static std::string Key(int tournamentId, std::string_view suffix);

private:
    static constexpr std::string_view KEY = "SCOREBO";
};

}  // namespace quillrun
