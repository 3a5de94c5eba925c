#pragma once

#include <string>

#include "app/navigation/NavigationButton.hpp"
#include "engine/object/Object.hpp"

namespace quillrun {

class Translator;

// "Report this word" on the failure screen: keeps a report of the refused word (culture, row,
// word, dictionary digest) and sends it when the backend can be reached. One report per
// failure; the caption then says it was kept.
// Scene fields: Caption (the Translator of the button's label), ReportKey, ReportedKey.
class ReportWordButton : public NavigationButton {
public:
    engine::Ref<Translator> Caption;
    std::string ReportKey = "oops.report-word";
    std::string ReportedKey = "oops.word-reported";

    ReportWordButton() : NavigationButton(AttachWhen::FirstEnable) {}
    void Click() override;
    // Whether this failure has been reported.
    bool Reported() const { return reported_; }

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "ReportWordButton"; }

protected:
    void OnEnable() override;

private:
    void Show(bool reported);
    bool reported_ = false;
};

}  // namespace quillrun
