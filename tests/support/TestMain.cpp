#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/host/Screen.hpp"
#include "game/DictionaryWiring.hpp"
#include "game/ProductNames.hpp"

// Each test starts with clean logs; echo only when asked, so failures stay readable.
class LogReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::Log::Reset(); }
};

// Fonts, pictures and sounds opened by the tests are closed once, at the end of the program,
// as the game itself does.
class ScreenShutdown : public ::testing::Environment {
    void TearDown() override { engine::Screen::Shutdown(); }
};

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    quillrun::InstallEngineDictionaryHost();
    engine::Product::Set(quillrun::QuillrunProduct());
    engine::Log::SetEcho(std::getenv("QUILLRUN_TEST_LOG") != nullptr);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LogReset);
    ::testing::AddGlobalTestEnvironment(new ScreenShutdown);
    return RUN_ALL_TESTS();
}
