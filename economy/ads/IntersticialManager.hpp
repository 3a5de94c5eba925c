#pragma once

#include <functional>

namespace quillrun {

// Shows an interstitial advert between screens. Until an advert source exists none is
// ever ready, so the completion runs at once: the caller's navigation is never held up.
class IntersticialManager {
public:
    // Runs `onCompletion` once the advert is closed, or at once when none is shown.
    static void PresentAd(std::function<void()> onCompletion);
};

}  // namespace quillrun
