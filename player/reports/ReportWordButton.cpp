/*
 * Turns the last refused word into a report and hands it to Player, which keeps and sends it.
 * Enabling the button resets it and retries reports still pending; a click files one report and
 * locks the button until the next enable. Show reads the letters from InvalidWordPopup, so they
 * must be set before this button is enabled.
 */
#include "player/reports/ReportWordButton.hpp"

#include "dictionary/Words.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "play/score/InvalidWordPopup.hpp"
#include "player/Player.hpp"
#include "presentation/localization/Translator.hpp"

namespace quillrun {

void ReportWordButton::Fields(engine::FieldVisitor& v) {
    v.Field("Caption", Caption).Field("ReportKey", ReportKey).Field("ReportedKey", ReportedKey);
}

void ReportWordButton::OnEnable() {
    NavigationButton::OnEnable();
    // Each opening of the failure screen is a new failure.
    Show(false);
    if (WordReport::HasPending()) {
        if (auto* player = Player::Instance())
            (void)player->SendWordReports();
    }
}

void ReportWordButton::Click() {
    if (reported_)
        return;
    const std::string& word = InvalidWordPopup::Letters();
    auto* player = Player::Instance();
    if (word.empty() || Words::LoadedCulture().empty() || !player) {
        engine::Log::Warningf("ReportWordButton: nothing to report (word \"{}\", culture \"{}\")", word,
                              Words::LoadedCulture());
        return;
    }
    // The row is the word without its last letter: CATX gives CAT. The empty check above keeps
    // size() - 1 from wrapping round.
    auto report = WordReport::Make(Words::LoadedCulture(), word.substr(0, word.size() - 1), word,
                                   Words::Version(), PlayerData::Uuid());
    // ReportWord returns without waiting for the server, so the caption changes while offline too.
    if (player->ReportWord(report))
        Show(true);
}

void ReportWordButton::Show(bool reported) {
    reported_ = reported;
    // A failure screen opened without a failed word has nothing to report.
    if (auto* button = OwnButton())
        button->interactable = !reported && !InvalidWordPopup::Letters().empty();
    if (auto* caption = Caption.Get()) {
        caption->Path = reported ? ReportedKey : ReportKey;
        caption->Translate();
    }
}

}  // namespace quillrun
