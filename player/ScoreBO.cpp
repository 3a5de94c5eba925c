/*
 * Builds, signs, stores and serializes a tournament score. A score comes from fresh values, from
 * the store by tournament id, or from JSON; both constructors sign as their last step. The two
 * save methods write to the same per-tournament keys, so the later save wins, and the stored-score
 * constructor reads those keys back.
 */
#include "player/ScoreBO.hpp"

#include <fmt/format.h>

#include "engine/json/JsonBinder.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "player/Crypto.hpp"
#include "player/Deployment.hpp"
#include "rules/ScoreSignedText.hpp"

namespace quillrun {

ScoreBO::ScoreBO(std::string userUuid, int tournamentId, int scoreValue, int time)
    : user_uuid(std::move(userUuid)), tournament_id(tournamentId), score(scoreValue), ts(time) {
    CalculateSignature();
}

// Integer keys that are absent read as 0. The store holds one id and one timestamp, so each fills
// two members here.
ScoreBO::ScoreBO(int tournamentId) : tournament_id(tournamentId) {
    user_uuid = StoredUUID(tournamentId);
    uuid = user_uuid;
    score = StoredSCORE(tournamentId);
    ts = StoredTIMESTAMP(tournamentId);
    updated_at = ts;
    rank = StoredRANK(tournamentId);
    // The key test keeps a score without a move log distinct from one with an empty log.
    if (auto key = Key(tournamentId, "_MOVES"); engine::PrefsStore::HasKey(key))
        moves = engine::PrefsStore::GetString(key);
    CalculateSignature();
}

// The signature covers these values only; after changing one of them, call CalculateSignature
// again. The move log and rank are not part of it.
std::string ScoreBO::SignatureBeforeComputation() const {
    return rules::ScoreSignedText(user_uuid, score, tournament_id, Deployment::Settings().score_salt, ts);
}

void ScoreBO::CalculateSignature() {
    signature = Crypto::Signature(SignatureBeforeComputation());
}

std::string ScoreBO::Key(int tournamentId, std::string_view suffix) {
    // For tournament 7 and "_SCORE" this gives KEY followed by "_7_SCORE".
    return fmt::format("{}_{}{}", KEY, tournamentId, suffix);
}

std::string ScoreBO::StoredUUID(int id) {
    return engine::PrefsStore::GetString(Key(id, "_UUID"));
}
int ScoreBO::StoredSCORE(int id) {
    return engine::PrefsStore::GetInt(Key(id, "_SCORE"), 0);
}
int ScoreBO::StoredTIMESTAMP(int id) {
    return engine::PrefsStore::GetInt(Key(id, "_TIMESTAMP"), 0);
}
int ScoreBO::StoredRANK(int id) {
    return engine::PrefsStore::GetInt(Key(id, "_RANK"), 0);
}

// The rank is not written here, so one stored earlier by SaveFromBack remains.
void ScoreBO::SaveFromLocal() const {
    engine::PrefsStore::SetString(Key(tournament_id, "_UUID"), user_uuid);
    engine::PrefsStore::SetInt(Key(tournament_id, "_SCORE"), score);
    engine::PrefsStore::SetInt(Key(tournament_id, "_TIMESTAMP"), ts);
    // A re-send must carry the move log the backend replays.
    if (moves)
        engine::PrefsStore::SetString(Key(tournament_id, "_MOVES"), *moves);
}

void ScoreBO::SaveFromBack() const {
    // Takes uuid and updated_at where SaveFromLocal takes user_uuid and ts, yet writes the same
    // keys; an absent uuid is stored as "".
    engine::PrefsStore::SetString(Key(tournament_id, "_UUID"), uuid.value_or(""));
    engine::PrefsStore::SetInt(Key(tournament_id, "_SCORE"), score);
    engine::PrefsStore::SetInt(Key(tournament_id, "_TIMESTAMP"), updated_at);
    engine::PrefsStore::SetInt(Key(tournament_id, "_RANK"), rank);
}

std::string ScoreBO::ToJson() const {
    std::string text = engine::JsonBinder::Write(*this);
    // The log is already JSON text, so it is spliced in unquoted: {"score":5} with log [1,2]
    // becomes {"score":5,"moves":[1,2]}. The comma relies on the object having at least one
    // member.
    if (moves && !moves->empty()) {
        text.pop_back();  // the closing brace
        text += ",\"moves\":";
        text += *moves;
        text += '}';
    }
    return text;
}

// On failure only error is set and out keeps its old content; on success error is left alone.
bool ScoreBO::FromJson(std::string_view text, ScoreBO& out, std::string& error) {
    auto read = engine::JsonBinder::Read<ScoreBO>(text, engine::JsonNames::Exact);
    if (!read) {
        error = read.Error();
        return false;
    }
    out = std::move(read).Value();
    return true;
}

}  // namespace quillrun
