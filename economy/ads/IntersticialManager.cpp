#include "economy/ads/IntersticialManager.hpp"

namespace quillrun {

void IntersticialManager::PresentAd(std::function<void()> onCompletion) {
    if (onCompletion)
        onCompletion();
}

}  // namespace quillrun
