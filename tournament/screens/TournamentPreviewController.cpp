/*
 * Writes the selected tournament's deck and prizes into the labels of the preview. Init does all
 * the work in one pass over GameManager::TournamentLevel, and shown_ remembers which tournament
 * that was, so that the header's Update can tell when another pass is due.
 */
#include "tournament/screens/TournamentPreviewController.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/ui/Label.hpp"
#include "play/GameManager.hpp"

namespace quillrun {

void TournamentPreviewController::Init() {
    const Tournament* t = GameManager::TournamentLevel;
    // Stored even when null: otherwise Update would see a difference and call Init every frame.
    // With no tournament the labels keep their last texts.
    shown_ = t;
    if (!t)
        return;
    auto& root = gameObject();
    auto label = [&root](const std::string& path, const std::string& text) {
        if (auto* child = root.FindChild(path)) {
            if (auto* l = child->GetComponent<engine::Label>())
                l->SetText(text);
        }
    };
    auto shown = [&root](const std::string& path, bool on) {
        if (auto* child = root.FindChild(path))
            child->SetActive(on);
    };
    // The plain cards plus all six special kinds: 40 plain, 2 mystery and 1 bomb give 43.
    const int total = t->Special_mystery_count + t->Special_double_count + t->Special_triple_count +
                      t->Special_trash_count + t->Special_bomb_count + t->Special_more_card_count +
                      t->Card_count;
    label("Deck/Total/Count", std::to_string(total));
    const std::pair<const char*, int> rows[] = {
        {"Mystery", t->Special_mystery_count}, {"Double", t->Special_double_count},
        {"Triple", t->Special_triple_count},   {"Plus", t->Special_more_card_count},
        {"Bomb", t->Special_bomb_count},       {"Trash", t->Special_trash_count}};
    for (const auto& [name, count] : rows) {
        label(std::string("Deck/") + name + "/Count", std::to_string(count));
        shown(std::string("Deck/") + name, count > 0);
    }
    // A section title needs at least one card of its group, so 0 bombs and 1 trash still show
    // Dangers.
    shown("Deck/Dangers", t->Special_bomb_count + t->Special_trash_count > 0);
    shown("Deck/Boosters", t->Special_more_card_count + t->Special_triple_count + t->Special_double_count +
                                   t->Special_mystery_count >
                               0);
    label("Prizes/P1/Amount", std::to_string(t->PriceFirst()));
    label("Prizes/P2/Amount", std::to_string(t->PriceSecond()));
    label("Prizes/P3/Amount", std::to_string(t->PriceThird()));
    label("Prizes/P10/Amount", std::to_string(t->Price10()));
    label("Prizes/P25/Amount", std::to_string(t->Price25()));
    label("Prizes/P50/Amount", std::to_string(t->Price50()));
}

}  // namespace quillrun
