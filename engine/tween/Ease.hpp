#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
};

// The eased progress for a linear progress t in [0, 1].
float Evaluate(Ease ease, float t);
// Names as written in scene files: "Linear", "OutQuad", "InOutBack", ...
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
