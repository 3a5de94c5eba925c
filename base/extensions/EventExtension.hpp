#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/Event.hpp"

namespace quillrun {

struct EventExtension {
    // Registers a wrapper that calls `action`, then removes `action` itself from `event`.
    // `action` was only ever registered through the wrapper, so that removal finds nothing
    // and the wrapper stays: `action` runs on every firing. The tutorial relies on this.
    template <typename... Args>
    static engine::ListenerId AddListenerOnce(engine::Event<Args...>& event,
                                              std::type_identity_t<std::function<void(Args...)>> action) {
        constexpr engine::ListenerId kActionItself = 0;  // never an id of a registered listener
        return event.AddListener([&event, action = std::move(action)](Args... args) {
            action(args...);
            event.RemoveListener(kActionItself);
        });
    }
};

}  // namespace quillrun
