#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/task/Task.hpp"

namespace quillrun {

// A speech bubble of the tutorial. It never stops the game: a tap on it, the start of any
// card drag or the next screen change closes it. Its text goes to the child "Content".
// Scene fields: Step (the stable name the log uses for it).
class TutoBubble : public engine::Component {
public:
    static constexpr float kRise = 80.0f;
    static constexpr float kCloseSeconds = 0.2f;

    // Raised once in the bubble's life, when it starts closing (or goes without closing).
    engine::Event<> OnDismiss;
    std::string Step;

    void SetText(const std::string& text);
    // Plays the closing animation and destroys the bubble; nothing when already closing.
    engine::Task<void> Dismiss();
    // Completes the first time OnDismiss is raised after the call.
    engine::Task<void> DismissTask();
    bool IsDismissed() const { return dismissed_; }

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "TutoBubble"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void RaiseDismiss();

    bool dismissed_ = false;
    engine::ScopedConnection click_;
    engine::ScopedConnection drag_;
    engine::ScopedConnection navigation_;
};

}  // namespace quillrun
