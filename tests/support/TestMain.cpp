#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "game/DictionaryWiring.hpp"
#include "game/ProductNames.hpp"

// Each test starts with clean logs; echo only when asked, so failures stay readable.
class LogReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::Log::Reset(); }
};

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    quillrun::InstallEngineDictionaryHost();
    engine::Product::Set(quillrun::QuillrunProduct());
    engine::Log::SetEcho(std::getenv("QUILLRUN_TEST_LOG") != nullptr);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LogReset);
    return RUN_ALL_TESTS();
}
