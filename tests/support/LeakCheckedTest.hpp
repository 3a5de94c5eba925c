#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object/Object.hpp"
#include "engine/task/Task.hpp"

namespace testsupport {

// What a test must not leave behind: engine objects, coroutine frames, and listeners on the
// class-wide events it is told to watch. Counts are taken when it is made and compared by Verify.
class LeakCheck {
public:
    // A class-wide event by name and a probe of its listener count.
    void Watch(std::string name, std::function<size_t()> listeners) {
        const size_t now = listeners();
        watched_.push_back({std::move(name), std::move(listeners), now});
    }

    void Verify() const {
        EXPECT_EQ(engine::Object::LiveCount(), objects_) << "objects left alive by the test";
        EXPECT_EQ(engine::detail::LiveFrameCount(), frames_) << "coroutine frames left alive by the test";
        for (const auto& w : watched_)
            EXPECT_EQ(w.listeners(), w.before) << "connections to " << w.name << " left alive by the test";
    }

private:
    struct Watched {
        std::string name;
        std::function<size_t()> listeners;
        size_t before;
    };
    size_t objects_ = engine::Object::LiveCount();
    size_t frames_ = engine::detail::LiveFrameCount();
    std::vector<Watched> watched_;
};

// A test base whose check runs after every member of the derived fixture, its host included,
// has been destroyed: a test that leaks fails instead of being cleaned up behind its back.
class LeakCheckedTest : public ::testing::Test {
protected:
    ~LeakCheckedTest() override { leaks_.Verify(); }

    LeakCheck leaks_;
};

}  // namespace testsupport
