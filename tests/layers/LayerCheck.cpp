/*
 * Checks that the project's source files include only what their build targets may depend on.
 * ReadLayers turns a text with one target per line into layers; CheckIncludes builds a Map from
 * them, walks the top folders they name and tests each quoted include line by line. An include
 * passes when a target owning the included file is among the including file's owners or their
 * direct and indirect dependencies. Files under engine/ follow a fixed rule instead, and Describe
 * turns a violation into one line of text.
 */
#include "tests/layers/LayerCheck.hpp"

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace quillrun::testing {
namespace {

// Drops empty parts: "a,,b" gives a and b, and an empty text gives an empty list rather than one
// empty name.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) {
        if (!part.empty())
            parts.push_back(part);
    }
    return parts;
}

// A path without a slash is returned whole, since substr accepts npos as a length.
std::string TopFolder(const std::string& path) {
    return path.substr(0, path.find('/'));
}

// Gives "a/b" for "a/b/c" and an empty string for "a"; the empty string is what ends the upward
// walk in Owners.
std::string Parent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Answers which targets own a path and what those targets may reach. Ownership is kept as sets
// because several targets may share a folder or a file.
class Map {
public:
    explicit Map(const std::vector<Layer>& layers) {
        for (const auto& layer : layers) {
            // Assigned, not merged: if a target is listed twice, the later dependencies replace
            // the earlier ones, while its files and folders add up.
            deps_[layer.target] = layer.deps;
            for (const auto& file : layer.files)
                fileOwners_[file].insert(layer.target);
            for (const auto& folder : layer.folders) {
                owners_[folder].insert(layer.target);
                tops_[TopFolder(folder)].insert(layer.target);
            }
        }
    }

    bool IsProjectFolder(const std::string& top) const { return tops_.count(top) > 0; }
    std::set<std::string> Tops() const {
        std::set<std::string> tops;
        for (const auto& [top, targets] : tops_)
            tops.insert(top);
        return tops;
    }

    // The targets a folder belongs to: its own or its nearest parent's; a folder of headers
    // that no target names belongs to the targets of its top folder.
    std::set<std::string> Owners(const std::string& folder) const {
        // Goes from the deepest folder upward, so the nearest listed one wins: with "a" and "a/b"
        // both listed, "a/b/c" belongs to the owners of "a/b".
        for (std::string f = folder; !f.empty(); f = Parent(f)) {
            if (auto it = owners_.find(f); it != owners_.end())
                return it->second;
        }
        // Reached when neither the folder nor a parent is listed: with only "a/x" and "a/y"
        // listed, "a/z" belongs to the targets of both.
        if (auto it = tops_.find(TopFolder(folder)); it != tops_.end())
            return it->second;
        return {};
    }

    // A source file's own targets (a folder may hold two); a header goes with the source of its
    // name when there is one, else with its folder.
    std::set<std::string> FileOwners(const std::string& file) const {
        if (auto it = fileOwners_.find(file); it != fileOwners_.end())
            return it->second;
        const auto dot = file.rfind('.');
        // For "a/B.hpp" this looks up "a/B.cpp". A .cpp that is not listed itself goes straight to
        // its folder.
        if (dot != std::string::npos && file.compare(dot, std::string::npos, ".cpp") != 0) {
            if (auto it = fileOwners_.find(file.substr(0, dot) + ".cpp"); it != fileOwners_.end())
                return it->second;
        }
        return Owners(Parent(file));
    }

    // Follows dependencies to the end: if a lists b and b lists c, the closure of {a} is {a, b,
    // c}. The starting targets are part of it, so a target may always include its own files.
    std::set<std::string> Closure(const std::set<std::string>& targets) const {
        std::set<std::string> seen;
        std::vector<std::string> work(targets.begin(), targets.end());
        while (!work.empty()) {
            const std::string t = work.back();
            work.pop_back();
            // A target met before is not expanded again, which also lets the loop end when
            // dependencies form a circle.
            if (!seen.insert(t).second)
                continue;
            if (auto it = deps_.find(t); it != deps_.end())
                work.insert(work.end(), it->second.begin(), it->second.end());
        }
        return seen;
    }

private:
    std::map<std::string, std::set<std::string>> owners_;
    // Filled from the listed folders only, not from single files; it decides which folders are
    // scanned and which includes count as the project's own.
    std::map<std::string, std::set<std::string>> tops_;
    std::map<std::string, std::vector<std::string>> deps_;
    std::map<std::string, std::set<std::string>> fileOwners_;
};

std::string Join(const std::set<std::string>& names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

// Each line holds four fields parted by bars, in the order of Layer's members; the last three are
// comma lists.
std::vector<Layer> ReadLayers(const std::string& text) {
    std::vector<Layer> layers;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        // Empty fields are kept: "target||dep".
        std::vector<std::string> fields;
        size_t start = 0;
        // Cut by hand because Split would drop an empty field and shift the later ones. "a||b"
        // gives "a", "" and "b"; the text after the last bar is added below the loop.
        for (size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
            fields.push_back(line.substr(start, bar - start));
        fields.push_back(line.substr(start));
        // Pads a short line with empty fields, so the indexes below exist, and cuts off fields
        // beyond the fourth.
        fields.resize(4);
        layers.push_back({fields[0], Split(fields[1], ','), Split(fields[2], ','), Split(fields[3], ',')});
    }
    return layers;
}

std::vector<Violation> CheckIncludes(const std::filesystem::path& root, const std::vector<Layer>& layers) {
    namespace fs = std::filesystem;
    const Map map(layers);
    // Matches quoted includes only, with the path in group 1; includes in angle brackets and those
    // behind // do not match.
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Violation> found;
    for (const auto& top : map.Tops()) {
        // With an error code the iterator does not throw: a top folder absent under the root ends
        // the loop at once and adds no violations.
        std::error_code ec;
        for (fs::recursive_directory_iterator it(root / top, ec), end; !ec && it != end; it.increment(ec)) {
            const auto ext = it->path().extension();
            if (!it->is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h"))
                continue;
            // Relative to the root and with forward slashes on every platform, the form in which
            // listed names and include paths are compared.
            const std::string file = fs::relative(it->path(), root).generic_string();
            const std::string folder = Parent(file);
            const auto owners = map.FileOwners(file);
            const auto allowed = map.Closure(owners);
            std::ifstream in(it->path());
            std::string text;
            int number = 0;
            while (std::getline(in, text)) {
                ++number;
                // The engine's internals are off limits by name too, not only by header.
                if (top != "engine" && text.find("engine::detail::") != std::string::npos &&
                    text.find_first_not_of(" \t") != text.find("//")) {
                    // A line that begins with // may mention the name; a comment after code on the
                    // same line does not excuse it.
                    found.push_back(
                        {file, number, "engine::detail", "game code uses nothing of engine::detail"});
                    continue;
                }
                std::smatch m;
                if (!std::regex_search(text, m, include))
                    continue;
                const std::string target = m[1];
                const std::string targetTop = TopFolder(target);
                // For engine files only the top folder matters; includes between the engine's own
                // targets are not compared with the list.
                if (top == "engine") {
                    if (targetTop != "engine")
                        found.push_back({file, number, target, "engine/ includes nothing outside engine/"});
                    continue;
                }
                if (targetTop == "engine" && target.find("/detail/") != std::string::npos) {
                    found.push_back({file, number, target, "game code uses no engine detail header"});
                    continue;
                }
                // An include such as "lib.h" has no folder, so its top is "lib.h" itself, which no
                // layer names, and it is passed over.
                if (!map.IsProjectFolder(targetTop))
                    continue;
                const auto targetOwners = map.FileOwners(target);
                bool listed = false;
                // One permitted owner is enough: a file shared by targets a and b may be included
                // by whoever reaches either of them.
                for (const auto& o : targetOwners)
                    listed = listed || allowed.count(o) > 0;
                if (!listed) {
                    found.push_back({file, number, target,
                                     "its folder belongs to " + Join(targetOwners) + ", which " +
                                         Join(owners) + " does not list"});
                }
            }
        }
    }
    return found;
}

// Reads like home/A.cpp:12: "game/B.hpp": followed by the reason; lines count from 1.
std::string Describe(const Violation& v) {
    return v.file + ":" + std::to_string(v.line) + ": \"" + v.include + "\": " + v.why;
}

}  // namespace quillrun::testing
