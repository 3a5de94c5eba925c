#pragma once

#include <vector>

#include "engine/core/Event.hpp"
#include "engine/object/GameObject.hpp"

namespace quillrun {

// The results screen announces its score lines, in display order, with this event.
struct OnWinRewardedEvent {
    using Lines = std::vector<engine::Ref<engine::GameObject>>;
    static engine::Event<const Lines&>& Event() {
        static engine::Event<const Lines&> event;
        return event;
    }
};

}  // namespace quillrun
