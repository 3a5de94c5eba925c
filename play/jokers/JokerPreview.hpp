#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

struct LevelModifiers;

// The level preview's special cards: a layout for dangers alone and one for boosters with
// dangers; a level without dangers shows neither, and one without any special card hides
// the caption over them.
class JokerPreview : public engine::Component {
public:
    engine::Ref<engine::GameObject> DangerOnlyLayout;
    engine::Ref<engine::GameObject> WithDangerLayout;
    engine::Ref<engine::GameObject> Caption;

    static bool HasBoosters(const LevelModifiers& modifiers);
    static bool HasDangers(const LevelModifiers& modifiers);

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "JokerPreview"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun
