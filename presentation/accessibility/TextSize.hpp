#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

namespace engine {
class Label;
}

namespace quillrun {

// The player's text size: 100, 125 or 150 percent, kept in the player's store ("TEXT_SIZE")
// and followed by every label of every screen.
class TextSize {
public:
    static constexpr const char* kKey = "TEXT_SIZE";
    static constexpr int kSizes[] = {100, 125, 150};

    // The stored size (a stored value that is not one of the sizes reads as 100).
    static int Percent();
    // Stores the size and applies it at once.
    static void Set(int percent);
    // Applies the stored size, or `forRun` for this run only (the command line's --text-size).
    static void Apply(std::optional<int> forRun = std::nullopt);
    static bool IsSize(int percent);
};

// The settings button that steps through the sizes; its label reads the current one.
// Scene fields: Label ({"ref": path}).
class TextSizeButton : public engine::Component {
public:
    engine::Ref<engine::Label> Caption;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "TextSizeButton"; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::ScopedConnection click_;
    int shown_ = -1;
};

}  // namespace quillrun
