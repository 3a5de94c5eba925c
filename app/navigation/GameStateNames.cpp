/*
 * Converts game states to and from their text names through one table, so both directions agree.
 * ParseGameStates splits a comma-separated list and looks each piece up with GameStateFromName,
 * stopping at the first it does not know.
 */
#include "app/navigation/GameStateNames.hpp"

#include <array>
#include <utility>

namespace quillrun {
namespace {

// A new state needs a row here and a larger size. A size above the number of rows would leave
// blank entries, and an empty name would then match one of them.
constexpr std::array<std::pair<GameState, std::string_view>, 20> kNames{{
    {GameState::HOME, "HOME"},
    {GameState::SETTINGS, "SETTINGS"},
    {GameState::LEVEL_PREVIEW, "LEVEL_PREVIEW"},
    {GameState::IN_GAME, "IN_GAME"},
    {GameState::MAGNIFIER_JOKER, "MAGNIFIER_JOKER"},
    {GameState::OOPS, "OOPS"},
    {GameState::STORE, "STORE"},
    {GameState::WIN, "WIN"},
    {GameState::GAME_OVER, "GAME_OVER"},
    {GameState::STEP_REWARD, "STEP_REWARD"},
    {GameState::MAGNIFIER_JOKER_TUTO, "MAGNIFIER_JOKER_TUTO"},
    {GameState::TRASH_JOKER_TUTO, "TRASH_JOKER_TUTO"},
    {GameState::LOADING, "LOADING"},
    {GameState::DAILY_REWARD, "DAILY_REWARD"},
    {GameState::WARN_ALERT, "WARN_ALERT"},
    {GameState::EULA, "EULA"},
    {GameState::HOMESOLO, "HOMESOLO"},
    {GameState::HOMETOURNOIS, "HOMETOURNOIS"},
    {GameState::TOURNOIS_PREVIEW, "TOURNOIS_PREVIEW"},
    {GameState::CREATE_USER, "CREATE_USER"},
}};

}  // namespace

std::string_view GameStateName(GameState state) {
    for (const auto& [value, name] : kNames) {
        if (value == state)
            return name;
    }
    return {};
}

// The match is exact: case and spaces count.
std::optional<GameState> GameStateFromName(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name)
            return value;
    }
    return std::nullopt;
}

// For "HOME,EULA" the comma is at 4: HOME is stored, five characters are dropped, and EULA is the
// last piece. Order and duplicates are kept. Empty text or a trailing comma gives an empty piece,
// which fails as an unknown state.
engine::Result<std::vector<GameState>> ParseGameStates(std::string_view names) {
    std::vector<GameState> states;
    for (;;) {
        size_t comma = names.find(',');
        // Without a comma the length is npos, which takes the whole rest.
        std::string_view name = names.substr(0, comma);
        auto state = GameStateFromName(name);
        if (!state)
            return engine::Result<std::vector<GameState>>::Fail("unknown state \"" + std::string(name) +
                                                                "\"");
        states.push_back(*state);
        if (comma == std::string_view::npos)
            return states;
        names.remove_prefix(comma + 1);
    }
}

}  // namespace quillrun
