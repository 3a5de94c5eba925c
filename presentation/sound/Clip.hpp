/*
 * Numbers the sound effects, lists them for code that walks the enum, and declares the lookup of
 * their names. A new clip needs an entry in the enum, in kValues and in ClipMap's table.
 */
#pragma once

#include <array>
#include <string_view>

#include "base/extensions/EnumExtension.hpp"

namespace quillrun {

// The game's sound effects; each plays the resource "sounds/" + its ClipMap name.
enum class Clip {
    // The values index ClipMap's table directly, so they run from 0 to 18 without gaps to match
    // its 19 names.
    ALERTE_MOT_ENCAISSABLE = 0,
    BOUTON_JOUER = 1,
    BULLES_TUTO = 2,
    TOUCH = 3,
    CHAGEMENT_DE_CATEGORIE = 4,
    CROIX_POP_IN = 5,
    ENCAISSEMENT_COMPTEUR_CHIFFRES = 6,
    GAME_OVER = 7,
    HOME_DE_DEBLOCAGE_NIVEAU_SUIVANT = 8,
    HOME_SCROLL = 9,
    JOKER_POUBELLE = 10,
    JOKER_SEARCH = 11,
    LETTER_OUT = 12,
    LETTRE_BOMBE = 13,
    LEVEL_COMPLETED = 14,
    REWARD_COUNTDOWN = 15,
    SOUND_OOPS = 16,
    CARTE_IN = 17,
    CASH_IN = 18,
};

template <>
struct EnumTraits<Clip> {
    // The array takes its size from the entries, while ClipMap's table spells its size out and has
    // to be changed by hand.
    static constexpr std::array kValues{
        Clip::ALERTE_MOT_ENCAISSABLE,
        Clip::BOUTON_JOUER,
        Clip::BULLES_TUTO,
        Clip::TOUCH,
        Clip::CHAGEMENT_DE_CATEGORIE,
        Clip::CROIX_POP_IN,
        Clip::ENCAISSEMENT_COMPTEUR_CHIFFRES,
        Clip::GAME_OVER,
        Clip::HOME_DE_DEBLOCAGE_NIVEAU_SUIVANT,
        Clip::HOME_SCROLL,
        Clip::JOKER_POUBELLE,
        Clip::JOKER_SEARCH,
        Clip::LETTER_OUT,
        Clip::LETTRE_BOMBE,
        Clip::LEVEL_COMPLETED,
        Clip::REWARD_COUNTDOWN,
        Clip::SOUND_OOPS,
        Clip::CARTE_IN,
        Clip::CASH_IN,
    };
};

// The fixed table from clip to resource name under "sounds/".
std::string_view ClipMap(Clip clip);

}  // namespace quillrun
