#include <dawgdic/completer.h>
#include <dawgdic/dictionary.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>

#include "dictionary/WordGraph.hpp"
#include "dictionary/format/WordFileFormat.hpp"
#include "engine/core/Resources.hpp"
#include "tests/support/TestSupport.hpp"
#include "tools/dictionary/GraphFile.hpp"

namespace quillrun::testing {
namespace {

std::vector<std::byte> GraphBytes(const std::vector<std::string>& words) {
    std::string error;
    auto bytes = tools::GraphFile::BuildGraph(words, error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or(std::vector<std::byte>());
}

std::vector<std::string> Walk(const WordGraph& graph) {
    std::vector<std::string> words;
    EXPECT_TRUE(graph.ForEachWord([&](std::string_view w) { words.emplace_back(w); }));
    return words;
}

TEST(WordGraph, YieldsEveryWordInByteOrderLikeTheLibraryCompleter) {
    const std::vector<std::string> words = {"A", "AB", "ABC", "ABD", "B", "BA", "ZZZZ"};
    std::string error;
    auto graph = WordGraph::FromBytes(GraphBytes(words), error);
    ASSERT_TRUE(graph) << error;
    EXPECT_EQ(Walk(*graph), words);
    size_t count = 0, chars = 0;
    ASSERT_TRUE(graph->Count(1, count, chars));
    EXPECT_EQ(count, 5u);  // A and B are one letter long
    EXPECT_EQ(chars, 2u + 3u + 3u + 2u + 4u);
    EXPECT_TRUE(graph->Contains("ABD"));
    EXPECT_FALSE(graph->Contains("AC"));
    EXPECT_FALSE(graph->Contains(""));
}

TEST(WordGraph, WalkAgreesWithDawgdicOnARealList) {
    auto file = engine::Resources::LoadBytes("Dictionnary/fr-FR/lang");
    ASSERT_TRUE(file) << "the build generates this graph";
    // The graph part of the word file, alone.
    wordfile::Header header{};
    ASSERT_GE(file->size(), sizeof header);
    std::memcpy(&header, file->data(), sizeof header);
    ASSERT_LE(sizeof header + header.graphBytes, file->size());
    auto bytes = std::make_optional(std::vector<std::byte>(
        file->begin() + sizeof header, file->begin() + sizeof header + header.graphBytes));
    dawgdic::Dictionary dictionary;
    dawgdic::Guide guide;
    dictionary.Map(bytes->data());
    guide.Map(bytes->data() + sizeof(dawgdic::BaseType) + dictionary.total_size());
    std::vector<std::string> expected;
    dawgdic::Completer completer(dictionary, guide);
    completer.Start(dictionary.root());
    while (completer.Next())
        expected.emplace_back(completer.key(), completer.length());

    std::string error;
    auto graph = WordGraph::FromBytes(std::move(*bytes), error);
    ASSERT_TRUE(graph) << error;
    EXPECT_EQ(Walk(*graph), expected);

    // The shared-state count agrees with the words walked, with and without the short ones.
    for (size_t longerThan : {0u, 2u, 5u}) {
        size_t words = 0, chars = 0, expectedWords = 0, expectedChars = 0;
        for (const auto& word : expected) {
            if (word.size() <= longerThan)
                continue;
            ++expectedWords;
            expectedChars += word.size();
        }
        ASSERT_TRUE(graph->Count(longerThan, words, chars));
        EXPECT_EQ(words, expectedWords) << longerThan;
        EXPECT_EQ(chars, expectedChars) << longerThan;
    }
}

TEST(WordGraph, EmptyListMakesAnEmptyGraph) {
    std::string error;
    auto graph = WordGraph::FromBytes(GraphBytes({}), error);
    ASSERT_TRUE(graph) << error;
    EXPECT_TRUE(Walk(*graph).empty());
    EXPECT_FALSE(graph->Contains("A"));
}

TEST(WordGraph, RejectsBytesThatAreNotAGraph) {
    const auto good = GraphBytes({"CAT", "DOG"});
    auto cut = good;
    cut.resize(good.size() - 1);
    auto longer = good;
    longer.push_back(std::byte{0});
    auto huge = good;
    std::memset(huge.data(), 0xFF, 4);
    // Found by fuzzing: one unit, the root, marked as a leaf, with an empty guide.
    const unsigned char leafRoot[] = {1, 0, 0, 0, 0x94, 0, 0, 0xBE, 1, 0, 0, 0, 0, 0};
    std::vector<std::byte> leafRootBytes(sizeof leafRoot);
    std::memcpy(leafRootBytes.data(), leafRoot, sizeof leafRoot);
    // Found by fuzzing: a sound graph whose root is marked as the end of a word (the empty
    // word, which the walk yields and lookup refuses).
    auto emptyWord = good;
    emptyWord[5] |= std::byte{0x01};  // bit 8 of the root unit: "has a value"
    // Found by fuzzing (a walk that never ended): the last of the root's children names the
    // first as its sibling, so the siblings go round for ever.
    auto looping = good;
    {
        dawgdic::Dictionary dictionary;
        dictionary.Map(looping.data());
        dawgdic::BaseType index = dictionary.root();
        ASSERT_TRUE(dictionary.Follow('D', &index));
        const size_t units = dictionary.size();
        const size_t guide = 4 + units * sizeof(dawgdic::DictionaryUnit) + 4;
        looping[guide + index * 2 + 1] = static_cast<std::byte>('C');
    }
    for (const auto& bytes : {std::vector<std::byte>{}, std::vector<std::byte>(3), std::vector<std::byte>(4),
                              cut, longer, huge, leafRootBytes, emptyWord, looping}) {
        std::string error;
        EXPECT_FALSE(WordGraph::FromBytes(bytes, error)) << bytes.size();
        EXPECT_FALSE(error.empty());
    }
}

TEST(WordGraph, DamagedUnitsNeverReadOutsideTheBuffer) {
    // Random corruption of a sound graph: loading and walking must fail or finish, never
    // touch memory outside the buffer (the sanitizers watch).
    const auto good = GraphBytes({"CAB", "CAT", "CATS", "DOG", "DOGE", "HOME", "HOMES", "ZOO"});
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        auto bytes = good;
        for (int flips = 0; flips < 1 + round % 4; ++flips) {
            const size_t at = 4 + random() % (bytes.size() - 4);
            bytes[at] = static_cast<std::byte>(random());
        }
        std::string error;
        auto graph = WordGraph::FromBytes(bytes, error);
        if (!graph)
            continue;
        size_t count = 0;
        graph->ForEachWord([&](std::string_view word) {
            ++count;
            EXPECT_LE(word.size(), WordGraph::kMaxWordLength);
        });
        graph->Contains("CATS");
        size_t words = 0, chars = 0;
        graph->Count(2, words, chars);
    }
}

}  // namespace
}  // namespace quillrun::testing
