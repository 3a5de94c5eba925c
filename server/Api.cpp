/*
 * Answers the game's requests for accounts, scores, rewards, vouchers and word reports. A handler
 * that takes a body parses it, reads its members, checks them and the signature, and only then
 * changes the store; the order of these checks decides which refusal a caller gets. Handlers share
 * the store, the clock and the per-player limiter. Each returns a status, a JSON body and a
 * refusal text, which is empty when the answer is 200.
 */
#include "server/Api.hpp"

#include <fmt/format.h>

#include "dictionary/Words.hpp"
#include "server/JsonBody.hpp"
#include "server/NameRules.hpp"
#include "server/Signatures.hpp"

namespace quillrun::server {
namespace {

using Json = nlohmann::ordered_json;

// The refusal travels beside the body and is not written into it, so it can say more than the
// client is told.
ApiResponse Answer(int status, const Json& body, std::string refusal = {}) {
    return {status, body.dump(), std::move(refusal)};
}

// The short form, for requests whose members could not all be read and so cannot be echoed.
ApiResponse ErrorAnswer(int status, std::string_view error, std::string refusal) {
    return Answer(status, Json{{"error", error}}, std::move(refusal));
}

// Success and refusal share this shape: a refusal has an empty uuid and an error word, a success
// the new uuid and an empty error.
Json PlayerAnswer(const std::string& username, std::int64_t avatarId, const std::string& signature,
                  const std::string& uuid, std::string_view error) {
    return Json{{"username", username},
                {"avatar_id", avatarId},
                {"signature", signature},
                {"uuid", uuid},
                {"error", error}};
}

// The members of a score post that are read before judging it. The move log is not among them;
// PostScore takes it from the body later.
struct ScoreBody {
    std::string userUuid;
    std::int64_t tournamentId = 0;
    std::int64_t score = 0;
    std::int64_t ts = 0;
    std::string signature;
};

// The post supplies the echoed members, while uuid, score, rank and time are passed apart, because
// on success they describe the stored row and not what was sent.
Json ScoreAnswer(const ScoreBody& post, const std::string& uuid, std::int64_t score, std::int64_t rank,
                 std::int64_t updatedAt, std::string_view error) {
    return Json{{"user_uuid", post.userUuid},
                {"uuid", uuid},
                {"tournament_id", post.tournamentId},
                {"score", score},
                {"ts", post.ts},
                {"signature", post.signature},
                {"rank", rank},
                {"updated_at", updatedAt},
                {"error", error}};
}

// Echoes the posted score with an empty uuid and zero for rank and update time, so a refusal has
// the same members as a success.
ApiResponse ScoreRefusal(int status, const ScoreBody& post, std::string_view error, std::string refusal) {
    return Answer(status, ScoreAnswer(post, "", post.score, 0, 0, error), std::move(refusal));
}

// Run before the store is asked about a code. The admin command that adds vouchers applies the
// same rule, so the two must change together.
bool IsVoucherCode(const std::string& code) {
    if (code.empty() || code.size() > 64) {
        return false;
    }
    for (char c : code) {
        // The cast keeps bytes above 127 from reaching isalnum as negative values, for which it is
        // undefined.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

// Checks only the alphabet and the length, not the grouping of a real uuid: abc-1 passes. Report
// ids are held to it as well.
bool IsUuidText(const std::string& uuid) {
    if (uuid.empty() || uuid.size() > 64) {
        return false;
    }
    for (char c : uuid) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') {
            return false;
        }
    }
    return true;
}

// Words are normalised to A-Z; a row holds at most the longest level word.
constexpr std::size_t kMaxWordLetters = 32;

// The lower bound is the caller's, because a row may be empty while a word may not. Lower-case and
// accented letters are refused, not converted.
bool IsWordText(const std::string& word, std::size_t least) {
    if (word.size() < least || word.size() > kMaxWordLetters) {
        return false;
    }
    for (char c : word) {
        if (c < 'A' || c > 'Z') {
            return false;
        }
    }
    return true;
}

bool IsDictionaryVersion(const std::string& version) {
    if (version.empty() || version.size() > 64) {
        return false;
    }
    for (char c : version) {
        // Upper-case hex digits fail here: 0af3 passes, 0AF3 does not.
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) {
            return false;
        }
    }
    return true;
}

bool IsSupportedCulture(const std::string& culture) {
    // An exact comparison, so a different case or separator makes a culture unknown.
    for (std::string_view known : Words::SupportedCultures) {
        if (culture == known) {
            return true;
        }
    }
    return false;
}

// Why a report's members cannot be stored; empty when they can.
std::string WordReportFault(const WordReport& r) {
    // IsUuidText sets the upper limit of 64 and the alphabet; only the lower limit of 8 is added
    // here.
    if (r.reportId.size() < 8 || !IsUuidText(r.reportId)) {
        return "report_id is not 8 to 64 letters, digits or -";
    }
    if (!IsSupportedCulture(r.culture)) {
        return "culture is not one of the game's";
    }
    if (!IsWordText(r.word, 1)) {
        return "word is not 1 to 32 letters A-Z";
    }
    // The refused word is the row's letters and the card that did not fit.
    if (!IsWordText(r.rowLetters, 0) || r.rowLetters.size() + 1 != r.word.size() ||
        r.word.compare(0, r.rowLetters.size(), r.rowLetters) != 0) {
        // For word CATS the row must be CAT; CA, CAR and CATS are all refused. An empty row goes
        // with a one-letter word.
        return "row_letters are not the word without its last letter";
    }
    if (!IsDictionaryVersion(r.dictionaryVersion)) {
        return "dictionary_version is not 1 to 64 lower-case hex digits";
    }
    // A report may come without a player, so only a uuid that is present is checked.
    if (!r.userUuid.empty() && !IsUuidText(r.userUuid)) {
        return "user_uuid is malformed";
    }
    return {};
}

}  // namespace

Json TournamentDocument(const TournamentRow& row) {
    // Works on a copy, so the row keeps its record. A record that is not an object is replaced by
    // an empty one, because setting a member by name on an array or a number would throw.
    Json doc = row.tournament.record.is_object() ? row.tournament.record : Json::object();
    // Set after the copy, so the row's state wins over a Closed member the record may carry.
    doc["Closed"] = row.closed ? 1 : 0;
    return doc;
}

// The limits are split here: one value bounds the body size, and addresses and players each get a
// limiter with its own rate and burst.
Api::Api(const DeploymentSettings& settings, Store& store, ScoreVerifier verifier, Clock clock,
         const ServerLimits& limits)
    : settings_(settings),
      store_(store),
      verifier_(std::move(verifier)),
      clock_(std::move(clock)),
      maxBodyBytes_(limits.maxBodyBytes),
      addresses_(limits.addressPerSecond, limits.addressBurst),
      players_(limits.playerPerSecond, limits.playerBurst) {}

ApiResponse Api::CreateUser(const std::string& text) {
    std::string reason;
    auto body = ParseBody(text, &reason, maxBodyBytes_);
    if (!body) {
        return ErrorAnswer(400, "invalid_request", "account: " + reason);
    }
    std::string username, signature;
    std::int64_t avatarId = 0;
    // The reads stop at the first bad member, so the reason names that one. The signature is read
    // as optional, so leaving it out is judged by the comparison below.
    if (!ReadString(*body, "username", username, true, &reason) ||
        !ReadInt(*body, "avatar_id", avatarId, true, &reason) ||
        !ReadString(*body, "signature", signature, false, &reason)) {
        return ErrorAnswer(400, "invalid_request", "account: " + reason);
    }
    // The key is derived from the name and is empty when the name breaks the rules. The store gets
    // both, the name as typed and its key.
    auto key = UsernameKey(username);
    if (!key) {
        return Answer(400, PlayerAnswer(username, avatarId, signature, "", "invalid_username"),
                      "account: name breaks the name rules");
    }
    // The account has no uuid yet, so the client can only have signed the text with an empty one.
    std::string expected = Sha256Hex(AccountSignedText(settings_, "", username, avatarId));
    if (!SignatureMatches(signature, expected)) {
        return Answer(403, PlayerAnswer(username, avatarId, signature, "", "invalid_signature"),
                      "account: signature does not match");
    }
    // No lookup comes before this call: the store decides whether the name is free, so two
    // requests for one name are settled in one place.
    auto player = store_.CreatePlayer(username, *key, avatarId, clock_());
    if (!player) {
        return Answer(409, PlayerAnswer(username, avatarId, signature, "", "unavailable_username"),
                      "account: name is taken");
    }
    // The stored signature is the account's own, now that it has a uuid.
    std::string own = Sha256Hex(AccountSignedText(settings_, player->uuid, username, avatarId));
    // Returns the new signature, not the one that was sent, so the client must keep this one.
    return Answer(200, PlayerAnswer(username, avatarId, own, player->uuid, ""));
}

// Judges a post in a fixed order: members, signature, rate, sign of the score, earlier answer,
// player, tournament, window, move log. The store has the last word when it writes.
ApiResponse Api::PostScore(const std::string& text) {
    std::string reason;
    auto body = ParseBody(text, &reason, maxBodyBytes_);
    if (!body) {
        return ErrorAnswer(400, "invalid_request", "score: " + reason);
    }
    ScoreBody post;
    if (!ReadString(*body, "user_uuid", post.userUuid, true, &reason) ||
        !ReadInt(*body, "tournament_id", post.tournamentId, true, &reason) ||
        !ReadInt(*body, "score", post.score, true, &reason) ||
        !ReadInt(*body, "ts", post.ts, true, &reason) ||
        !ReadString(*body, "signature", post.signature, true, &reason)) {
        return ErrorAnswer(400, "invalid_request", "score: " + reason);
    }
    // Rebuilt from the members as they were read, so a change to the user, score, tournament or
    // time gives another hash. The move log is not part of the signed text.
    std::string expected =
        Sha256Hex(ScoreSignedText(settings_, post.userUuid, post.score, post.tournamentId, post.ts));
    if (!SignatureMatches(post.signature, expected)) {
        return ScoreRefusal(403, post, "invalid_signature", "score: signature does not match");
    }
    // Counted after the signature, so forged posts cannot use up a player's allowance.
    if (!AdmitPlayer(post.userUuid)) {
        return ScoreRefusal(429, post, "rate_limited", "score: player " + post.userUuid + " posts too fast");
    }
    if (post.score < 0) {
        return ScoreRefusal(400, post, "invalid_score", "score: negative score");
    }
    // All four values make the key: the same score sent with another ts is a new post, not a
    // re-send.
    ScorePost key{post.userUuid, post.tournamentId, post.score, post.ts};
    // A re-send is answered as the first post was, before anything else is judged again.
    if (auto first = store_.StoredAnswer(key)) {
        return {200, *first, {}};
    }
    // The shape test comes first, so malformed text does not get as far as the player lookup.
    if (!IsUuidText(post.userUuid) || !store_.FindPlayer(post.userUuid)) {
        return ScoreRefusal(404, post, "unknown_user", "score: unknown player");
    }
    auto tournament = store_.FindTournament(post.tournamentId);
    if (!tournament) {
        return ScoreRefusal(404, post, "unknown_tournament",
                            fmt::format("score: unknown tournament {}", post.tournamentId));
    }
    // Refers into the local tournament above, which therefore has to live to the end of the
    // method.
    const TournamentRecord& t = tournament->tournament;
    // Both ends count as inside: with start 100 and end 200, a ts of 100 or 200 passes and 201 is
    // refused. The time judged is the signed ts, not the server's clock.
    if (tournament->closed || post.ts < t.startDate || post.ts > t.endDate) {
        return ScoreRefusal(409, post, "outside_tournament_window",
                            fmt::format("score: ts {} outside tournament {}", post.ts, post.tournamentId));
    }
    auto moves = body->find("moves");
    if (moves == body->end()) {
        // A missing log is refused only when the settings require one, but a log that is sent is
        // checked in either case.
        if (settings_.require_moves) {
            return ScoreRefusal(400, post, "unverified_score", "score: no move log");
        }
    } else {
        MovesVerdict verdict = verifier_(MovesCheck{post.userUuid, t, post.score, *moves});
        if (verdict != MovesVerdict::Verified) {
            // Indexed by the number of the verdict, so the texts must stay in the order of
            // MovesVerdict and a new verdict needs its own entry. The empty first text is never
            // used, as a verified log does not come here.
            static constexpr const char* kWhy[] = {"", "does not replay to the score", "is not a move log",
                                                   "cannot be replayed by this build"};
            return ScoreRefusal(400, post, "unverified_score",
                                std::string("score: move log ") + kWhy[static_cast<int>(verdict)]);
        }
    }
    // The store calls the function with the stored row to get the answer text and hands the text
    // back in the result. Score, rank and time therefore come from the row, not from the post.
    ScoreResult result = store_.PostScore(key, clock_(), [&](const ScoreRow& row) {
        return ScoreAnswer(post, post.userUuid, row.score, row.rank, row.updatedAt, "").dump();
    });
    switch (result.outcome) {
        case ScoreOutcome::Stored:
            // Set only for a newly stored score; a replay changes nothing, so it skips this and
            // shares just the answer.
            documentsDirty_ = true;
            [[fallthrough]];
        case ScoreOutcome::Replayed:
            return {200, result.answer, {}};
        case ScoreOutcome::UnknownTournament:
            return ScoreRefusal(404, post, "unknown_tournament", "score: unknown tournament");
        // The window was tested above, but the tournament can close between that test and the
        // write, so the store's refusal is handled as well.
        case ScoreOutcome::OutsideWindow:
            break;
    }
    return ScoreRefusal(409, post, "outside_tournament_window", "score: tournament closed meanwhile");
}

ApiResponse Api::ClaimReward(const std::string& text) {
    std::string reason;
    auto body = ParseBody(text, &reason, maxBodyBytes_);
    if (!body) {
        return ErrorAnswer(400, "invalid_request", "claim: " + reason);
    }
    std::string userUuid, signature;
    std::int64_t tournamentId = 0;
    // The signature is optional here; an empty one is treated as an unsigned claim further down.
    if (!ReadString(*body, "user_uuid", userUuid, true, &reason) ||
        !ReadInt(*body, "tournament_id", tournamentId, true, &reason) ||
        !ReadString(*body, "signature", signature, false, &reason)) {
        return ErrorAnswer(400, "invalid_request", "claim: " + reason);
    }
    // Each answer of a claim past this point echoes the same members, so only the status, the
    // error word and the refusal differ.
    auto answer = [&](int status, std::string_view error, std::string refusal = {}) {
        return Answer(status,
                      Json{{"user_uuid", userUuid},
                           {"tournament_id", tournamentId},
                           {"error", error},
                           {"signature", signature}},
                      std::move(refusal));
    };
    if (!AdmitPlayer(userUuid)) {
        return answer(429, "rate_limited", "claim: player " + userUuid + " claims too fast");
    }
    // Must come before the signature test, because the signed text contains the reward's score,
    // which the claim itself does not carry.
    auto reward = store_.FindReward(userUuid, tournamentId);
    if (!reward) {
        return answer(404, "no_reward", fmt::format("claim: no reward in tournament {}", tournamentId));
    }
    // Only a missing signature can be excused by the settings; one that is present has to match
    // even when unsigned claims are accepted.
    if (signature.empty()) {
        if (!settings_.accept_unsigned_claims) {
            return answer(403, "invalid_signature", "claim: unsigned claim");
        }
    } else if (!SignatureMatches(
                   signature, Sha256Hex(ClaimSignedText(settings_, userUuid, tournamentId, reward->score)))) {
        return answer(403, "invalid_signature", "claim: signature does not match");
    }
    // The reward found above may have been paid since, so the result of this call decides and not
    // the earlier lookup. A second claim ends in the 409 below.
    switch (store_.Claim(userUuid, tournamentId, clock_())) {
        case ClaimOutcome::Paid:
            return answer(200, "");
        case ClaimOutcome::NoReward:
            return answer(404, "no_reward", "claim: no reward");
        case ClaimOutcome::AlreadyClaimed:
            break;
    }
    return answer(409, "already_claimed", fmt::format("claim: tournament {} already paid", tournamentId));
}

ApiResponse Api::UserInfo(const std::string& uuid) {
    // Malformed text gets the same body as an unknown player and reaches neither the limiter nor
    // the store.
    if (!IsUuidText(uuid)) {
        return Answer(404,
                      Json{{"rewards", Json::array()}, {"scores", Json::array()}, {"error", "unknown_user"}},
                      "info: malformed uuid");
    }
    if (!AdmitPlayer(uuid)) {
        return Answer(429,
                      Json{{"rewards", Json::array()}, {"scores", Json::array()}, {"error", "rate_limited"}},
                      "info: player " + uuid + " asks too fast");
    }
    if (!store_.FindPlayer(uuid)) {
        return Answer(404,
                      Json{{"rewards", Json::array()}, {"scores", Json::array()}, {"error", "unknown_user"}},
                      "info: unknown player");
    }
    Json rewards = Json::array();
    for (const RewardRow& r : store_.UnclaimedRewards(uuid)) {
        auto tournament = store_.FindTournament(r.tournamentId);
        // A reward whose tournament is no longer found is still listed, with an empty object in
        // place of the document.
        rewards.push_back(Json{{"rank", r.rank},
                               {"reward", r.reward},
                               {"score", r.score},
                               {"tournament", tournament ? TournamentDocument(*tournament) : Json::object()},
                               {"tournament_id", r.tournamentId}});
    }
    Json scores = Json::array();
    for (const ScoreRow& s : store_.ScoresOf(uuid)) {
        // Puts the stored row into the form of a post so that ScoreAnswer can be used again; the
        // signature in these entries is empty.
        ScoreBody post{uuid, s.tournamentId, s.score, s.ts, ""};
        scores.push_back(ScoreAnswer(post, uuid, s.score, s.rank, s.updatedAt, ""));
    }
    // A success has no error member here, unlike the refusals above.
    return Answer(200, Json{{"rewards", rewards}, {"scores", scores}});
}

ApiResponse Api::LookUpVoucher(const std::string& code) {
    // A malformed code becomes an empty result without a store lookup, and the client cannot tell
    // it from an unknown one.
    auto voucher = IsVoucherCode(code) ? store_.FindVoucher(code) : std::nullopt;
    if (!voucher) {
        return ErrorAnswer(404, "unknown_voucher", "voucher: unknown code");
    }
    return Answer(200, Json{{"code", voucher->code},
                            {"coin_count", voucher->coinCount},
                            {"redeemed", voucher->redeemed ? 1 : 0}});
}

ApiResponse Api::RedeemVoucher(const std::string& code) {
    // Read for the code and the coin count in the answers; its redeemed flag is not used to
    // decide.
    auto voucher = IsVoucherCode(code) ? store_.FindVoucher(code) : std::nullopt;
    if (!voucher) {
        return ErrorAnswer(404, "unknown_voucher", "voucher: unknown code");
    }
    // Only this result tells whether the voucher was still open. If two requests both found it
    // open above, the flag they read would be out of date for the second.
    if (!store_.RedeemVoucher(code, clock_())) {
        return Answer(409,
                      Json{{"code", voucher->code},
                           {"coin_count", voucher->coinCount},
                           {"redeemed", 1},
                           {"error", "already_redeemed"}},
                      "voucher: already redeemed");
    }
    return Answer(
        200,
        Json{{"code", voucher->code}, {"coin_count", voucher->coinCount}, {"redeemed", 1}, {"error", ""}});
}

// Stores a player's report of a refused word. The members are checked for shape first, then the
// signature, then the player's rate, and the report is written last.
ApiResponse Api::ReportWord(const std::string& text) {
    std::string reason;
    auto body = ParseBody(text, &reason, maxBodyBytes_);
    if (!body) {
        return ErrorAnswer(400, "invalid_request", "word report: " + reason);
    }
    WordReport report;
    std::string signature;
    if (!ReadString(*body, "report_id", report.reportId, true, &reason) ||
        !ReadString(*body, "culture", report.culture, true, &reason) ||
        !ReadString(*body, "word", report.word, true, &reason) ||
        !ReadString(*body, "row_letters", report.rowLetters, true, &reason) ||
        !ReadString(*body, "dictionary_version", report.dictionaryVersion, true, &reason) ||
        !ReadString(*body, "user_uuid", report.userUuid, false, &reason) ||
        !ReadString(*body, "signature", signature, true, &reason)) {
        return ErrorAnswer(400, "invalid_request", "word report: " + reason);
    }
    // The id is echoed only once it is known to be plain text.
    auto answer = [&](int status, std::string_view error, std::string refusal = {}) {
        // Tested at each answer, so the refusal of a malformed id sends an empty report_id and not
        // the text that came in.
        bool plainId = IsUuidText(report.reportId);
        return Answer(status, Json{{"report_id", plainId ? report.reportId : ""}, {"error", error}},
                      std::move(refusal));
    };
    if (std::string fault = WordReportFault(report); !fault.empty()) {
        return answer(400, "invalid_report", "word report: " + fault);
    }
    // The player's uuid is not in the signed text, so adding or leaving it out does not change the
    // expected signature.
    std::string expected =
        Sha256Hex(WordReportSignedText(settings_, report.reportId, report.culture, report.word,
                                       report.rowLetters, report.dictionaryVersion));
    if (!SignatureMatches(signature, expected)) {
        return answer(403, "invalid_signature", "word report: signature does not match");
    }
    // A report without a player is not counted against any player's allowance, since there is no
    // one to charge it to.
    if (!report.userUuid.empty() && !AdmitPlayer(report.userUuid)) {
        return answer(429, "rate_limited", "word report: player " + report.userUuid + " reports too fast");
    }
    store_.AddWordReport(report, clock_());
    return answer(200, "");
}

}  // namespace quillrun::server
