#include <gtest/gtest.h>

#include "engine/host/Screen.hpp"

namespace {

// Fonts and pictures opened by the labels and images of these tests are closed once, at the
// end of the program, as the game itself does.
class ScreenShutdown : public ::testing::Environment {
public:
    void TearDown() override { engine::Screen::Shutdown(); }
};

[[maybe_unused]] auto* const kScreenShutdown = ::testing::AddGlobalTestEnvironment(new ScreenShutdown);

}  // namespace
