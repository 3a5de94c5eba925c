/*
 * Builds the catalogue's JSON by hand, because the line layout and member order matter as well as
 * the data. The outer function walks the stages and their levels, and the helpers each return one
 * object on a single line. Text values go through the JSON library for quoting, while numbers and
 * punctuation come from the format strings.
 */
#include "tools/levels/CatalogueText.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace quillrun::levels {

namespace {

// Dumping a JSON string adds the surrounding quotes and escapes what is inside, so a quote in a
// name cannot end the value early. Invalid UTF-8 makes dump throw.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump();
}

std::string NameText(const Name& name) {
    // Every reader expects the first three; the other languages only where a name has them.
    std::string out = fmt::format("\"en\": {}, \"en_GB\": {}, \"fr\": {}", Quoted(name.en),
                                  Quoted(name.en_GB), Quoted(name.fr));
    const std::pair<const char*, const std::string*> more[] = {
        {"de", &name.de}, {"es", &name.es}, {"it", &name.it}, {"pt_BR", &name.pt_BR}, {"pt_PT", &name.pt_PT}};
    for (const auto& [key, text] : more) {
        if (!text->empty())
            out += fmt::format(", \"{}\": {}", key, Quoted(*text));
    }
    return "{" + out + "}";
}

std::string LevelText(const LevelDescriptor& l) {
    const LevelModifiers& m = l.Modifiers;
    // Doubled braces print as single ones. The arguments fill the placeholders by position, so a
    // new member must be added at the same place in both lists.
    return fmt::format(
        "{{\"Id\": {}, \"Index\": {}, \"LetterCount\": {}, \"LineCount\": {}, \"CardCount\": {}, "
        "\"TargetScore\": {}, "
        "\"CoinReward\": {}, \"StagedRewards\": {}, \"Modifiers\": {{\"Bomb\": {}, \"Double\": {}, "
        "\"DoubleWord\": {}, "
        "\"EvenMoreCards\": {}, \"MoreCards\": {}, \"Mystery\": {}, \"Triple\": {}, \"Wildcard\": {}, "
        "\"Trash\": {}}}}}",
        Quoted(l.Id), l.Index, l.LetterCount, l.LineCount, l.CardCount, l.TargetScore, l.CoinReward,
        l.StagedRewards ? "true" : "false", m.Bomb, m.Double, m.DoubleWord, m.EvenMoreCards, m.MoreCards,
        m.Mystery, m.Triple, m.Wildcard, m.Trash);
}

}  // namespace

std::string CatalogueText(const std::vector<StageLevels>& stages) {
    std::string out = "[\n";
    for (size_t s = 0; s < stages.size(); ++s) {
        const StageLevels& stage = stages[s];
        out += fmt::format(
            "  {{\"Id\": {}, \"FreeCoinCount\": {}, \"Name\": {}, \"Theme\": {{\"BackgroundColor\": {}, "
            "\"GameColor\": "
            "{}}}, \"Levels\": [\n",
            Quoted(stage.Id), stage.FreeCoinCount, NameText(stage.Name), Quoted(stage.Theme.BackgroundColor),
            Quoted(stage.Theme.GameColor));
        for (size_t l = 0; l < stage.Levels.size(); ++l)
            out += "    " + LevelText(stage.Levels[l]) + (l + 1 < stage.Levels.size() ? ",\n" : "\n");
        // JSON allows no comma after the last element, so only the stages before it get one. With
        // no stages the result is just the two brackets on their own lines.
        out += s + 1 < stages.size() ? "  ]},\n" : "  ]}\n";
    }
    return out + "]\n";
}

}  // namespace quillrun::levels
