#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

namespace quillrun {

// The first level's failure banner: while the tutorial still has free retries, it replaces
// the ordinary banner and shows how many are left.
// Scene fields: regularBanner, countLabel (a label).
class TutoReplayPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> regularBanner;
    engine::Ref<engine::GameObject> countLabel;
    // The element that shows instead of the ordinary banner (this object's child "Content"
    // when unset, so this component keeps running while it is hidden).
    engine::Ref<engine::GameObject> content;

    // Whether the free-retries banner is the one shown now.
    static bool ShowsFreeRetries();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "TutoReplayPopup"; }

protected:
    void Update() override;

private:
    bool shown_ = false;
};

}  // namespace quillrun
