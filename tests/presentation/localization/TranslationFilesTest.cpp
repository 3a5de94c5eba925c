/*
 * Checks the game's own translation files against each other and against the keys the game asks
 * for. Each language file is flattened into dotted keys, with its plural groups collected
 * separately under the same keys. The used keys come from three sources: a hand-kept list, a walk
 * through scene and template JSON, and a regular expression run over the C++ sources. The tests
 * then compare these maps and sets language by language, with English as the reference. Files are
 * read straight from the source tree; LocalizationManager only supplies the plural rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {
namespace {

namespace fs = std::filesystem;

const fs::path kResources = QUILLRUN_SOURCE_RESOURCES;
// Depends on kResources being initialised first, which the order of definitions in this file
// ensures. The path must not end in a slash, or parent_path() would return the resource folder
// itself.
const fs::path kSourceRoot = kResources.parent_path();
// Each entry names a file Translations/<entry>.json, so a new language is checked only once it is
// listed here.
const std::vector<std::string> kLanguages = {"en", "fr", "it", "es", "de", "pt-BR", "pt-PT", "pt"};

// Keys the game's code composes or looks up beyond string literals at the call.
const std::vector<std::string> kCodeKeys = {"common.points-format",
                                            "common.coin-format",
                                            "common.level.0",
                                            "common.tournament.singular",
                                            "common.play",
                                            "common.replay",
                                            "game.card.singular",
                                            "game.card.plural",
                                            "hint-joker.title-format",
                                            "hint-joker.section.word-length-format",
                                            "level-completed.level-completed",
                                            "level-completed.remaining-cards-bonus.plural",
                                            "level-completed.score-bonus",
                                            "tournament.claim-reward.error",
                                            "tournament.post-score.sending",
                                            "create-user.error.invalid",
                                            "create-user.error.unavailable",
                                            "create-user.error.unknown",
                                            "tournament.countdown.days",
                                            "tournament.countdown.hours",
                                            "tournament.countdown.minutes",
                                            "tournament.countdown.seconds",
                                            "tournament.countdown.format",
                                            "tournament.finished",
                                            "tournament.locked-message",
                                            "tournament.post-score.error",
                                            "tournament.post-score.retry",
                                            "tournament.post-score.cancel",
                                            "tournament.special-cards-details",
                                            "tutorial.level1.min-word-length",
                                            "tutorial.level1.score-goal",
                                            "tutorial.level1.fatal-error",
                                            "tutorial.cash-in-or-continue",
                                            "tutorial.level-completed.level-reward",
                                            "tutorial.level-completed.remaining-cards-bonus",
                                            "tutorial.level-completed.score-bonus"};

// A file that can't be opened gives an empty string, not an error. For JSON the parser then throws
// on the empty input; a source file would simply yield no keys.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A group of plural forms flattens to one key holding its "other" form.
void Flatten(const nlohmann::json& node, const std::string& prefix, std::map<std::string, std::string>& out) {
    // Nested names are joined with dots: {"common": {"level": {"0": "Niveau"}}} gives the single
    // key "common.level.0".
    for (auto it = node.begin(); it != node.end(); ++it) {
        std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        // Must come before the object test: a plural group is an object too, and walking into it
        // would produce keys such as "game.words.one" that no lookup uses.
        if (LocalizationManager::IsPluralGroup(*it)) {
            out[key] = it->at("other").get<std::string>();
        } else if (it->is_object()) {
            Flatten(*it, key, out);
        } else {
            // Numbers, arrays and the like keep their key but get a marker, which the test of used
            // keys then reports.
            out[key] = it->is_string() ? it->get<std::string>() : "<not a text>";
        }
    }
}

std::map<std::string, std::string> LoadTranslations(const std::string& language) {
    std::map<std::string, std::string> texts;
    Flatten(nlohmann::json::parse(ReadFile(kResources / "Translations" / (language + ".json"))), "", texts);
    return texts;
}

// The groups of plural forms of a language, by flattened key.
void CollectPlurals(const nlohmann::json& node, const std::string& prefix,
                    std::map<std::string, nlohmann::json>& out) {
    // Walks and joins names exactly as Flatten does, so that a key found here can be looked up
    // among the flattened texts and the used keys.
    for (auto it = node.begin(); it != node.end(); ++it) {
        std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (LocalizationManager::IsPluralGroup(*it))
            out[key] = *it;
        else if (it->is_object())
            CollectPlurals(*it, key, out);
    }
}

std::map<std::string, nlohmann::json> LoadPlurals(const std::string& language) {
    std::map<std::string, nlohmann::json> groups;
    CollectPlurals(nlohmann::json::parse(ReadFile(kResources / "Translations" / (language + ".json"))), "", groups);
    return groups;
}

// Keys on Translator components of every scene and template; `plural` gets those read by
// count.
void CollectSceneKeys(const nlohmann::json& node, std::set<std::string>& keys, std::set<std::string>& plural) {
    if (node.is_object()) {
        // The default of value() applies only when the member is absent; a "type" that isn't a
        // string makes it throw, which fails the calling test.
        if (node.value("type", "") == "Translator" && node.contains("Path")) {
            keys.insert(node["Path"]);
            if (node.value("Plural", false))
                plural.insert(node["Path"]);
        }
        // The walk goes on below a Translator as well, so components nested at any depth are
        // found. Iterating over an object yields its values.
        for (const auto& child : node)
            CollectSceneKeys(child, keys, plural);
    } else if (node.is_array()) {
        for (const auto& child : node)
            CollectSceneKeys(child, keys, plural);
    }
}

// Literal keys passed to the lookups in the sources; `plural` gets those read by count.
void CollectCodeKeys(std::set<std::string>& keys, std::set<std::string>& plural) {
    // Group 1 is the variant of the call, empty for the plain one, and group 2 the key:
    // GetUpperString("common.play") gives "Upper" and "common.play". The key may start on the next
    // line, but must be a literal of lower-case letters, digits, dots and hyphens. The raw string
    // needs its "re" delimiter because the pattern itself contains a parenthesis followed by a
    // quote.
    const std::regex call(R"re(Get((?:Upper)?|Plural|Count)String(?:InsideBracketValue)?\(\s*"([a-z0-9.\-]+)")re");
    for (const char* folder : {"app", "catalogue", "dictionary", "economy", "home", "play", "player",
                               "presentation", "tournament"}) {
        // The directory iterator throws on a folder that doesn't exist.
        if (!fs::exists(kSourceRoot / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / folder)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".hpp")
                continue;
            // Has to be a named variable that outlives the loop, since the matches point into it.
            std::string text = ReadFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
                keys.insert((*it)[2]);
                if ((*it)[1] == "Plural" || (*it)[1] == "Count")
                    plural.insert((*it)[2]);
            }
        }
    }
}

// Adds to `plural` without clearing it. The hand-listed keys go only into the result; one of them
// counts as read by count only if a scene or a source call shows it.
std::set<std::string> UsedKeys(std::set<std::string>& plural) {
    std::set<std::string> keys(kCodeKeys.begin(), kCodeKeys.end());
    for (const char* folder : {"scenes", "templates"}) {
        if (!fs::exists(kResources / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(kResources / folder)) {
            if (entry.path().extension() == ".json") {
                CollectSceneKeys(nlohmann::json::parse(ReadFile(entry.path())), keys, plural);
            }
        }
    }
    CollectCodeKeys(keys, plural);
    return keys;
}


// The kinds of argument a text takes, sorted: translators may reorder them.
std::vector<std::string> Placeholders(const std::string& text) {
    // Recognises the tokens as written in the files and the numbered form they are converted to.
    // The bracket run is the shortest one, so "[a] [b]" counts as two.
    static const std::regex token(R"(%d|%@|%li|\[.*?\]|\{\d+\})");
    std::vector<std::string> kinds;
    for (std::sregex_iterator it(text.begin(), text.end(), token), end; it != end; ++it) {
        std::string kind = it->str();
        // The words in brackets are translated, so only their presence is kept. "Touche [le mot]
        // pour %d points" gives "%d" and "[...]". Repeats are kept too, so a text with one %d
        // doesn't match a text with two.
        kinds.push_back(kind.front() == '[' ? "[...]" : kind);
    }
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

TEST(TranslationFilesTest, EveryLanguageHoldsEveryUsedKey) {
    std::set<std::string> readByCount;
    const auto used = UsedKeys(readByCount);
    // The set starts out with the hand-listed keys, so a larger size proves that the scans found
    // something. Folders that don't exist are skipped silently, and this check keeps the test from
    // passing on the list alone.
    ASSERT_GT(used.size(), kCodeKeys.size()) << "screen data places keys too";
    for (const auto& language : kLanguages) {
        auto texts = LoadTranslations(language);
        auto plurals = LoadPlurals(language);
        for (const auto& key : used) {
            auto it = texts.find(key);
            // Ends the whole test at the first missing key, because the iterator is dereferenced
            // next.
            ASSERT_NE(it, texts.end()) << language << " lacks " << key;
            EXPECT_FALSE(it->second.empty()) << language << " " << key;
            EXPECT_NE(it->second, "<not a text>") << language << " " << key;
            // A lookup without a count can't return a group. The reverse is allowed: a plain text
            // may be read by count and then serves every number.
            EXPECT_TRUE(!plurals.contains(key) || readByCount.contains(key))
                << language << " " << key << " has plural forms but is read without a count";
        }
    }
}

// Each language gives exactly the forms its plural rules can ask for, each taking the same
// arguments as its "other" form.
TEST(TranslationFilesTest, PluralGroupsHoldTheFormsOfTheirLanguagesRules) {
    const auto english = LoadPlurals("en");
    // With no English groups the first inner loop would check nothing and still pass.
    ASSERT_FALSE(english.empty());
    for (const auto& language : kLanguages) {
        // Compared element by element with the sorted forms below, so these categories must come
        // sorted as well.
        const auto rules = LocalizationManager::PluralCategories(language);
        const auto plurals = LoadPlurals(language);
        for (const auto& [key, unused] : english)
            EXPECT_TRUE(plurals.contains(key)) << language << " has no plural forms for " << key;
        // Covers every group of the language, including those that are plain texts in English.
        for (const auto& [key, group] : plurals) {
            std::vector<std::string> forms;
            for (auto it = group.begin(); it != group.end(); ++it) {
                forms.push_back(it.key());
                // A singular such as "one word" beside "%d words" fails here, because it drops the
                // argument.
                EXPECT_EQ(Placeholders(it.value()), Placeholders(group.at("other")))
                    << language << " " << key << "." << it.key();
            }
            std::sort(forms.begin(), forms.end());
            // Stricter than the lookup, which falls back to "other" for an absent form: here a
            // missing form fails, and so does one the rules never ask for.
            EXPECT_EQ(forms, rules) << language << " " << key;
        }
    }
}

// Plural groups take part only through their "other" form, as flattened.
TEST(TranslationFilesTest, LanguagesAgreeOnKeysAndPlaceholders) {
    const auto reference = LoadTranslations("en");
    for (const auto& language : kLanguages) {
        auto texts = LoadTranslations(language);
        for (const auto& [key, text] : reference) {
            auto it = texts.find(key);
            if (it == texts.end()) {
                // Reported without ending the test, so one run lists every gap in every language;
                // the placeholder check is skipped because there is no text to compare.
                ADD_FAILURE() << language << " lacks " << key;
                continue;
            }
            EXPECT_EQ(Placeholders(it->second), Placeholders(text))
                << language << " " << key << ": " << it->second;
        }
        // The opposite direction: a key removed or renamed in English but left behind in another
        // language shows up here.
        for (const auto& [key, text] : texts) {
            EXPECT_TRUE(reference.contains(key)) << language << " has a key English lacks: " << key;
        }
    }
}

}  // namespace
}  // namespace quillrun
