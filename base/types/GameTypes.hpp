/*
 * Defines the screen states and letter-card states, and supplies the value lists that
 * EnumExtension::Values() reads for them and for CardType and GameMode. Values() copies the
 * matching kValues array and sorts it, so the order written here is free. The arrays are kept by
 * hand: an enumerator left out still compiles but is absent from Values().
 */
#pragma once

#include <array>

#include "base/extensions/EnumExtension.hpp"
#include "rules/CardType.hpp"

namespace quillrun {

// The navigator's screen states (there is no 9).
enum class GameState {
    HOME = 0,
    SETTINGS = 1,
    LEVEL_PREVIEW = 2,
    IN_GAME = 3,
    MAGNIFIER_JOKER = 4,
    OOPS = 5,
    STORE = 6,
    WIN = 7,
    GAME_OVER = 8,
    STEP_REWARD = 10,
    MAGNIFIER_JOKER_TUTO = 11,
    TRASH_JOKER_TUTO = 12,
    LOADING = 13,
    DAILY_REWARD = 14,
    WARN_ALERT = 15,
    EULA = 16,
    HOMESOLO = 17,
    HOMETOURNOIS = 18,
    TOURNOIS_PREVIEW = 19,
    CREATE_USER = 20,
};

// A letter card's state on the board.
enum class LetterState { DEFAULT = 0, WRONG = 1 };

template <>
struct EnumTraits<GameState> {
    // Position and value part after GAME_OVER: kValues[9] is STEP_REWARD, whose value is 10, so an
    // index here is no GameState value.
    static constexpr std::array kValues{
        GameState::HOME,          GameState::SETTINGS,     GameState::LEVEL_PREVIEW,   GameState::IN_GAME,
        GameState::MAGNIFIER_JOKER, GameState::OOPS,       GameState::STORE,           GameState::WIN,
        GameState::GAME_OVER,     GameState::STEP_REWARD,  GameState::MAGNIFIER_JOKER_TUTO,
        GameState::TRASH_JOKER_TUTO, GameState::LOADING,   GameState::DAILY_REWARD,    GameState::WARN_ALERT,
        GameState::EULA,          GameState::HOMESOLO,     GameState::HOMETOURNOIS,    GameState::TOURNOIS_PREVIEW,
        GameState::CREATE_USER,
    };
};

template <>
struct EnumTraits<CardType> {
    // List each value once: Values() sorts but does not drop duplicates.
    static constexpr std::array kValues{CardType::REGULAR,  CardType::DOUBLE,   CardType::TRIPLE, CardType::MORE_CARDS,
                                        CardType::MYSTERY,  CardType::WILDCARD, CardType::BOMB,   CardType::TRASH};
};

template <>
struct EnumTraits<GameMode> {
    static constexpr std::array kValues{GameMode::NORMAL, GameMode::TOURNAMENT};
};

template <>
struct EnumTraits<LetterState> {
    static constexpr std::array kValues{LetterState::DEFAULT, LetterState::WRONG};
};

}  // namespace quillrun
