/*
 * Finds a clip's resource name by using its enum value as a table index, so the names must keep
 * the enum's order: TOUCH is 3 and gives "touch-button".
 */
#include "presentation/sound/Clip.hpp"

namespace quillrun {

std::string_view ClipMap(Clip clip) {
    static constexpr std::array<std::string_view, 19> kNames{
        "alerte-mot-encaissable",
        "bouton-jouer",
        "bulles-tuto",
        "touch-button",
        "chagement-de-categorie",
        "croix-pop-in",
        "encaissement-compteur-chiffres",
        "game-over",
        "home-de-deblocage-niveau-suivant",
        "home-scroll",
        "joker-poubelle",
        "joker-search",
        "letter-out",
        "lettre-bombe",
        "level-completed",
        "reward-countdown",
        "sound-oops",
        "carte-in",
        "cash-in",
    };
    // A negative value becomes a huge index in this cast, so one upper-bound check covers both
    // ends.
    auto index = static_cast<size_t>(clip);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace quillrun
