/*
 * Maps linear progress to eased progress with the tweeny curves, and scene names to Ease values.
 * Evaluate pins both ends itself and passes what lies between to Run, which asks the chosen curve
 * for its place between 0 and 1. EaseFromName searches kNames and never touches the curves. A new
 * Ease value therefore needs both a case in Evaluate and a row in kNames.
 */
#include "engine/tween/Ease.hpp"

#include <array>
#include <tweeny/easing.h>

namespace engine {
namespace {

// Each tweeny curve has its own type, hence the template. Running it from 0 to 1 yields a plain
// factor for the caller to interpolate with: quadraticIn at t = 0.5 gives 0.25.
template <typename E>
float Run(const E& easing, float t) {
    return easing.run(t, 0.0f, 1.0f);
}

struct Named {
    std::string_view name;
    Ease ease;
};

// The array's length is deduced from its rows. A value left out here cannot be found by name, even
// if Evaluate handles it.
constexpr std::array kNames{
    Named{"Linear", Ease::Linear},         Named{"InQuad", Ease::InQuad},
    Named{"OutQuad", Ease::OutQuad},       Named{"InOutQuad", Ease::InOutQuad},
    Named{"InCubic", Ease::InCubic},       Named{"OutCubic", Ease::OutCubic},
    Named{"InOutCubic", Ease::InOutCubic}, Named{"InQuart", Ease::InQuart},
    Named{"OutQuart", Ease::OutQuart},     Named{"InOutQuart", Ease::InOutQuart},
    Named{"InQuint", Ease::InQuint},       Named{"OutQuint", Ease::OutQuint},
    Named{"InOutQuint", Ease::InOutQuint}, Named{"InSine", Ease::InSine},
    Named{"OutSine", Ease::OutSine},       Named{"InOutSine", Ease::InOutSine},
    Named{"InExpo", Ease::InExpo},         Named{"OutExpo", Ease::OutExpo},
    Named{"InOutExpo", Ease::InOutExpo},   Named{"InCirc", Ease::InCirc},
    Named{"OutCirc", Ease::OutCirc},       Named{"InOutCirc", Ease::InOutCirc},
    Named{"InBounce", Ease::InBounce},     Named{"OutBounce", Ease::OutBounce},
    Named{"InOutBounce", Ease::InOutBounce}, Named{"InElastic", Ease::InElastic},
    Named{"OutElastic", Ease::OutElastic}, Named{"InOutElastic", Ease::InOutElastic},
    Named{"InBack", Ease::InBack},         Named{"OutBack", Ease::OutBack},
    Named{"InOutBack", Ease::InOutBack},
};

}  // namespace

float Evaluate(Ease ease, float t) {
    using E = tweeny::easing;
    // Both ends are exact whatever rounding a curve has, so a finished tween lands on an end
    // value. Between them the back and elastic curves may leave the 0 to 1 range.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return Run(E::linear, t);
        case Ease::InQuad: return Run(E::quadraticIn, t);
        case Ease::OutQuad: return Run(E::quadraticOut, t);
        case Ease::InOutQuad: return Run(E::quadraticInOut, t);
        case Ease::InCubic: return Run(E::cubicIn, t);
        case Ease::OutCubic: return Run(E::cubicOut, t);
        case Ease::InOutCubic: return Run(E::cubicInOut, t);
        case Ease::InQuart: return Run(E::quarticIn, t);
        case Ease::OutQuart: return Run(E::quarticOut, t);
        case Ease::InOutQuart: return Run(E::quarticInOut, t);
        case Ease::InQuint: return Run(E::quinticIn, t);
        case Ease::OutQuint: return Run(E::quinticOut, t);
        case Ease::InOutQuint: return Run(E::quinticInOut, t);
        case Ease::InSine: return Run(E::sinusoidalIn, t);
        case Ease::OutSine: return Run(E::sinusoidalOut, t);
        case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
        case Ease::InExpo: return Run(E::exponentialIn, t);
        case Ease::OutExpo: return Run(E::exponentialOut, t);
        case Ease::InOutExpo: return Run(E::exponentialInOut, t);
        case Ease::InCirc: return Run(E::circularIn, t);
        case Ease::OutCirc: return Run(E::circularOut, t);
        case Ease::InOutCirc: return Run(E::circularInOut, t);
        case Ease::InBounce: return Run(E::bounceIn, t);
        case Ease::OutBounce: return Run(E::bounceOut, t);
        case Ease::InOutBounce: return Run(E::bounceInOut, t);
        case Ease::InElastic: return Run(E::elasticIn, t);
        case Ease::OutElastic: return Run(E::elasticOut, t);
        case Ease::InOutElastic: return Run(E::elasticInOut, t);
        case Ease::InBack: return Run(E::backIn, t);
        case Ease::OutBack: return Run(E::backOut, t);
        case Ease::InOutBack: return Run(E::backInOut, t);
    }
    // Reached only by a value without a case above, which then moves linearly.
    return t;
}

// The match is exact and case-sensitive: "outquad" gives nullopt, and the caller chooses what to
// do then.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& named : kNames) {
        if (named.name == name) return named.ease;
    }
    return std::nullopt;
}

}  // namespace engine
