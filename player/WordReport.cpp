/*
 * Builds signed reports of disputed words and keeps them in the preference store until they are
 * forgotten. Each report has its own key holding its JSON, and one more key holds the
 * comma-separated ids in the order they were kept. Keep and Forget change both inside a
 * transaction so that the list and the copies agree. Pending walks the list and clears out ids
 * whose copy is of no use.
 */
#include "player/WordReport.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/json/JsonBinder.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "player/Crypto.hpp"
#include "player/Deployment.hpp"

namespace quillrun {
namespace {

// Empty pieces are skipped, so "a,,b" gives a and b; the last piece has no comma after it and runs
// to the end of the text. An id must not contain a comma, or it would come back as two.
std::vector<std::string> PendingIds() {
    std::vector<std::string> ids;
    std::string list = engine::PrefsStore::GetString(WordReport::KEY_LIST);
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos)
            comma = list.size();
        if (comma > start)
            ids.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return ids;
}

void SetPendingIds(const std::vector<std::string>& ids) {
    if (ids.empty()) {
        engine::PrefsStore::DeleteKey(WordReport::KEY_LIST);
        return;
    }
    engine::PrefsStore::SetString(WordReport::KEY_LIST, fmt::format("{}", fmt::join(ids, ",")));
}

}  // namespace

WordReport WordReport::Make(std::string culture, std::string rowLetters, std::string word,
                            std::string dictionaryVersion, std::string userUuid) {
    WordReport r;
    r.report_id = Crypto::RandomId();
    r.culture = std::move(culture);
    r.row_letters = std::move(rowLetters);
    r.word = std::move(word);
    r.dictionary_version = std::move(dictionaryVersion);
    r.user_uuid = std::move(userUuid);
    // Signing comes last because it covers the id and the texts set above.
    r.CalculateSignature();
    return r;
}

// Id "r1", culture "en", word "cart", row "car", salt "S" and dictionary "v2" give
// "r1-en-cart-carSv2". The word comes before the row letters here, unlike in Make's parameters.
std::string WordReport::SignatureBeforeComputation() const {
    return fmt::format("{}-{}-{}-{}{}{}", report_id, culture, word, row_letters,
                       Deployment::Settings().score_salt, dictionary_version);
}

void WordReport::CalculateSignature() {
    signature = Crypto::Signature(SignatureBeforeComputation());
}

std::string WordReport::ToJson() const {
    WordReport body = *this;
    body.error.reset();
    // Parsing into ordered_json lets the error member be removed by name while the others keep
    // their order.
    auto json = nlohmann::ordered_json::parse(engine::JsonBinder::Write(body));
    json.erase("error");
    return json.dump();
}

bool WordReport::FromJson(std::string_view text, WordReport& out, std::string& error) {
    auto read = engine::JsonBinder::Read<WordReport>(text, engine::JsonNames::Exact);
    if (!read) {
        error = read.Error();
        return false;
    }
    out = std::move(read).Value();
    return true;
}

std::string WordReport::Key(std::string_view reportId) {
    return fmt::format("{}{}", KEY, reportId);
}

std::vector<WordReport> WordReport::Pending() {
    std::vector<WordReport> reports;
    // The loop runs over its own copy of the ids, so Forget can rewrite the stored list during it
    // without upsetting the iteration.
    for (const std::string& id : PendingIds()) {
        WordReport stored;
        std::string error;
        if (!engine::PrefsStore::HasKey(Key(id)) ||
            !FromJson(engine::PrefsStore::GetString(Key(id)), stored, error) || stored.report_id != id) {
            engine::Log::Warningf("Player: word report {} unreadable, dropped: {}", id,
                                  error.empty() ? "no stored copy" : error);
            Forget(id);
            continue;
        }
        stored.error.reset();
        reports.push_back(std::move(stored));
    }
    return reports;
}

// Looks at the list alone, so it can be true for an id that Pending would then drop.
bool WordReport::HasPending() {
    return !PendingIds().empty();
}

bool WordReport::Keep(const WordReport& report) {
    return engine::PrefsStore::RunInTransaction([&] {
        engine::PrefsStore::SetString(Key(report.report_id), report.ToJson());
        auto ids = PendingIds();
        // Keeping a report again rewrites its copy but leaves its id at its old place in the list,
        // without a second one.
        if (std::find(ids.begin(), ids.end(), report.report_id) == ids.end())
            ids.push_back(report.report_id);
        SetPendingIds(ids);
    });
}

void WordReport::Forget(std::string_view reportId) {
    engine::PrefsStore::RunInTransaction([&] {
        auto ids = PendingIds();
        std::erase(ids, std::string(reportId));
        SetPendingIds(ids);
        engine::PrefsStore::DeleteKey(Key(reportId));
    });
}

}  // namespace quillrun
