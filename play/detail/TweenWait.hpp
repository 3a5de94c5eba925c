#pragma once

#include "base/extensions/TweenExtensions.hpp"
#include "engine/task/Task.hpp"
#include "engine/tween/Tween.hpp"

namespace quillrun::detail {

// A task that completes with the tween, for WhenAll.
inline engine::Task<void> Finished(engine::Tween tween) {
    co_await TweenExtensions::Task(tween);
}

}  // namespace quillrun::detail
