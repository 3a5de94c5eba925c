#pragma once

#include <memory>

#include "engine/task/Task.hpp"
#include "engine/tween/Tween.hpp"

namespace quillrun {

struct TweenExtensions {
    // Completes with the tween when it completes. Installs the tween's completion callback,
    // replacing any set before; a killed tween never completes the task.
    static engine::Task<engine::Tween> Task(engine::Tween tween) {
        auto source = std::make_shared<engine::TaskCompletionSource<engine::Tween>>();
        auto weak = tween.Weak();
        tween.OnComplete([source, weak] { source->TrySetResult(engine::Tween::FromWeak(weak)); });
        return source->Task();
    }
};

}  // namespace quillrun
