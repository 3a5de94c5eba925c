#pragma once

#include <string>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"

namespace engine {
class Button;
}

namespace quillrun {

// Base of the navigation buttons: finds the button on its own object and attaches Click to
// it; each subclass says when (first activation, creation, every activation or its start).
class NavigationButton : public engine::Component {
public:
    // What a click does.
    virtual void Click() = 0;

protected:
    enum class AttachWhen { FirstEnable, Create, EveryEnable, Start };
    explicit NavigationButton(AttachWhen when) : when_(when) {}

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    // The button found at attachment, or null.
    engine::Button* OwnButton() const;

private:
    void Attach();

    AttachWhen when_;
    bool attached_ = false;
    engine::ScopedConnection click_;
};

}  // namespace quillrun
