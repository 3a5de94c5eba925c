/*
 * Turns the store's tournaments and rankings into JSON files that can be served as they are.
 * Generate writes the ranking files, deletes those of vanished tournaments, then writes the list
 * and fills in absent catalogues. Each file goes through Write, which remembers the last text per
 * name and skips unchanged ones.
 */
#include "server/Documents.hpp"

#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include "server/Api.hpp"

namespace quillrun::server {
namespace {

using Json = nlohmann::ordered_json;

Json RankingDocument(const std::vector<RankRow>& ranking) {
    Json lines = Json::array();
    for (const RankRow& r : ranking) {
        lines.push_back(Json{{"U", r.username}, {"R", r.rank}, {"S", r.score}, {"A", r.avatarId}});
    }
    return lines;
}

}  // namespace

Documents::Documents(std::filesystem::path folder, std::filesystem::path resources)
    : folder_(std::move(folder)), resources_(std::move(resources)) {}

bool Documents::Write(const std::string& name, const std::string& text, std::string* reason) {
    // Compares with what this object wrote last, not with the disk, so the first call for a name
    // writes the file.
    if (auto it = written_.find(name); it != written_.end() && it->second == text) {
        return true;
    }
    std::filesystem::path target = folder_ / name;
    // Rename is atomic only within one filesystem, so the temporary file sits beside its target;
    // the process id keeps two processes from sharing it.
    std::filesystem::path temp = folder_ / ("." + name + "." + std::to_string(getpid()) + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            *reason = "documents: cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        *reason = "documents: cannot replace " + target.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    written_[name] = text;
    return true;
}

bool Documents::Generate(Store& store, std::string* reason) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    Json list = Json::array();
    std::set<std::string> current;
    for (const TournamentRow& row : store.Tournaments()) {
        Json ranking = RankingDocument(store.Ranking(row.tournament.id, kRankingLines));
        Json doc = TournamentDocument(row);
        // Copied rather than moved, because the ranking is dumped on its own below.
        doc["Ranking"] = ranking;
        list.push_back(std::move(doc));
        std::string name = "tournament_" + std::to_string(row.tournament.id) + ".json";
        current.insert(name);
        if (!Write(name, ranking.dump(), reason)) {
            return false;
        }
    }
    // A tournament the operator removed leaves no ranking behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        std::string name = entry.path().filename().string();
        // The prefix has 11 characters and ".json" has 5, so a length above 16 means something
        // stands between them.
        if (name.rfind("tournament_", 0) == 0 && name.size() > 16 &&
            name.compare(name.size() - 5, 5, ".json") == 0 && !current.count(name)) {
            std::filesystem::remove(entry.path(), ec);
            // Forgets the text too, or Write would skip the file if the same tournament came back
            // unchanged.
            written_.erase(name);
        }
    }
    // Comes after the ranking files, so a newly listed tournament already has its own.
    if (!Write("tournaments.json", list.dump(), reason)) {
        return false;
    }
    // The catalogues are the operator's to replace; the shipped ones stand in until then.
    for (auto [name, resource] :
         {std::pair{"android_levels.json", "levels.json"}, std::pair{"android_store.json", "store.json"}}) {
        if (std::filesystem::exists(folder_ / name)) {
            continue;
        }
        std::ifstream in(resources_ / resource, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // An unreadable resource becomes an empty list, so the document is still valid JSON.
        std::string content = in ? text.str() : std::string("[]");
        if (!Write(name, content, reason)) {
            return false;
        }
    }
    return true;
}

}  // namespace quillrun::server
