#pragma once

#include "engine/core/Assert.hpp"

namespace engine {

// "The current one" of an engine service (clock, scheduler, world, ...): the newest live
// instance is current, and when it goes the one before it is current again, so a test
// can make an engine of its own and leave the outer one as it was.
template <typename T>
class Current {
public:
    static T& Get() {
        ENGINE_ASSERT(current_, "no engine service of this kind: create an engine host (HeadlessHost or SdlHost) first");
        return *static_cast<T*>(current_);
    }
    static bool Exists() { return current_ != nullptr; }

protected:
    Current() : previous_(current_) { current_ = this; }
    ~Current() {
        if (current_ == this) current_ = previous_;
    }
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;

private:
    static inline Current* current_ = nullptr;
    Current* previous_;
};

}  // namespace engine
