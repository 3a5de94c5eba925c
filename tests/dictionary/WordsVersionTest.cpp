#include <gtest/gtest.h>

#include "dictionary/DictionaryHost.hpp"
#include "game/DictionaryWiring.hpp"
#include "tests/dictionary/WordsFixture.hpp"

namespace quillrun::testing {
namespace {

class WordsVersionTest : public WordsFixture {};

TEST_F(WordsVersionTest, TheDigestOfTheMainGraphNamesItsWords) {
    EXPECT_EQ(Words::Version(), "");
    Compile("en-GB", "lang", {"cat", "cats", "dog"});
    ASSERT_TRUE(Words::Init("en-GB"));
    const std::string first = Words::Version();
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(Words::LoadedCulture(), "en-GB");
    ASSERT_TRUE(Words::Init("en-GB"));
    EXPECT_EQ(Words::Version(), first) << "the same bytes, the same version";
    Compile("en-GB", "lang", {"cat", "cats", "dogs"});
    ASSERT_TRUE(Words::Init("en-GB"));
    EXPECT_NE(Words::Version(), first);
    Words::Reset();
    EXPECT_EQ(Words::Version(), "");
}

// Tools and the backend read the graphs as plain files, with no engine in between.
TEST_F(WordsVersionTest, APlainFileReaderFindsTheSameGraph) {
    Compile("en-GB", "lang", {"cat", "cats", "dog"});
    ASSERT_TRUE(Words::Init("en-GB"));
    const std::string throughEngine = Words::Version();
    DictionaryHost::SetReader(DictionaryHost::FileReader({dir_.Path().string()}));
    ASSERT_TRUE(Words::Init("en-GB"));
    EXPECT_EQ(Words::Version(), throughEngine);
    Words::LoadWords(4);
    EXPECT_TRUE(Words::IsValidWord("CATS"));
    // Back to the engine's reader for the tests that follow.
    InstallEngineDictionaryHost();
}

}  // namespace
}  // namespace quillrun::testing
