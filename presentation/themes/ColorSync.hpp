#pragma once

#include "engine/core/Event.hpp"
#include "presentation/themes/ColorContrast.hpp"
#include "presentation/themes/ColorTheme.hpp"

namespace quillrun {

// Takes the theme in force when it becomes active, then fades to each new one.
class ColorSync : public ColorTheme {
public:
    std::string TypeName() const override { return "ColorSync"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ScopedConnection changed_;
};

// The contrast colour of the theme in force, following it as ColorSync does.
class ColorContrastSync : public ColorContrast {
public:
    std::string TypeName() const override { return "ColorContrastSync"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ScopedConnection changed_;
};

}  // namespace quillrun
