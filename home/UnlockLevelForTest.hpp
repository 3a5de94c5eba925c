#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace quillrun {

// Testers' tool: opens every level before the number typed and closes the others. Shown
// in development builds only. Scene fields: Input, OK.
class UnlockLevelForTest : public engine::Component {
public:
    engine::Ref<engine::InputField> Input;
    engine::Ref<engine::Button> OK;

    // Levels with an index below n - 1 unlocked and won by 100 points, the rest locked.
    static void UnlockUpTo(int n);

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "UnlockLevelForTest"; }

protected:
    void OnEnable() override;
    void Start() override;

private:
    engine::ScopedConnection click_;
};

}  // namespace quillrun
