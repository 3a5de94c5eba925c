#pragma once

#include "engine/object/Component.hpp"
#include "engine/task/Task.hpp"

namespace quillrun {

// Completes once the engine has started its object: add it to a fresh object and await
// Initialization() to wait until that object has gone through its start step.
class Initializer : public engine::Component {
public:
    engine::TaskCompletionSource<int> TaskCompletionSource;

    engine::Task<int> Initialization() const { return TaskCompletionSource.Task(); }

protected:
    void Start() override { TaskCompletionSource.TrySetResult(0); }
};

}  // namespace quillrun
