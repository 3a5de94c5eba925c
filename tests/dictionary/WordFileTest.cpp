/*
 * Builds word files in memory with the dictionary compiler, opens them with the game's reader, and
 * checks that good files read back whole and damaged ones are refused for the expected reason. A
 * file is a header, then a word graph, then a flat list of the words longer than two letters, and
 * the tests compare the last two with each other. Damage is made by editing bytes, and where the
 * structure checks are the target the digests are made again afterwards. The last tests go through
 * Words::Init with files on disk.
 */
#include <dawgdic/dictionary.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "dictionary/DictionaryHost.hpp"
#include "dictionary/WordFile.hpp"
#include "dictionary/Words.hpp"
#include "dictionary/format/WordFileFormat.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "tests/dictionary/WordsFixture.hpp"
#include "tools/dictionary/GraphFile.hpp"

namespace quillrun::testing {
namespace {

using Strings = std::vector<std::string>;
using Bytes = std::vector<std::byte>;

// The words must come in sorted order. If the build fails, the test is marked as failed and gets
// an empty buffer, so callers need no check of their own.
Bytes Compiled(const Strings& sortedWords) {
    std::string error;
    auto bytes = tools::GraphFile::Build(sortedWords, error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or(Bytes());
}

// Takes the bytes by value because the host is given the buffer. A caller that passes a named
// buffer keeps its own copy.
std::unique_ptr<WordFile> Open(Bytes bytes, std::string& error) {
    return WordFile::Open(DictionaryHost::FromBuffer(std::move(bytes)), error);
}

Strings Listed(const WordFile& file) {
    Strings words;
    for (size_t i = 0; i < file.Words(); ++i) {
        // The letters are stored without separators, and an entry of Ends is the offset just past
        // its word. ABC and ABCD have ends 3 and 7, so the second word starts at 3 and is 4 long.
        // The first has no entry before it and starts at 0.
        const uint32_t from = i ? file.Ends()[i - 1] : 0;
        words.emplace_back(file.Letters() + from, file.Ends()[i] - from);
        // The length is stored a second time beside the ends, and the two must agree.
        EXPECT_EQ(file.Lengths()[i], words.back().size());
    }
    return words;
}

// The graph's own words longer than two letters, walked.
Strings GraphWords(const WordFile& file) {
    Strings words;
    EXPECT_TRUE(file.Graph().ForEachWord([&](std::string_view w) {
        if (w.size() > 2)
            words.emplace_back(w);
    }));
    return words;
}

// Copies the header out, so the byte buffer needs no particular alignment. The buffer must hold at
// least a whole header.
wordfile::Header HeaderOf(const Bytes& bytes) {
    wordfile::Header header{};
    std::memcpy(&header, bytes.data(), sizeof header);
    return header;
}

// Digests made again after a change, as a file forged to pass them would have: what the
// structure checks alone must refuse.
void Redigest(Bytes& bytes) {
    auto header = HeaderOf(bytes);
    // The list is whatever follows the graph, so the graphBytes in the header must still be right
    // when this runs.
    const size_t graphEnd = sizeof header + header.graphBytes;
    header.graphDigest = wordfile::Digest(bytes.data() + sizeof header, header.graphBytes);
    const size_t listSize = bytes.size() - graphEnd;
    // The list digest is made in two steps, one digest for each piece and then one over those in
    // order, so changing a single letter means making both steps again.
    std::vector<uint64_t> pieces(wordfile::Pieces(listSize));
    for (size_t p = 0; p < pieces.size(); ++p)
        pieces[p] = wordfile::PieceDigest(bytes.data() + graphEnd, listSize, p);
    header.listDigest = wordfile::CombinePieces(pieces.data(), pieces.size());
    // The header goes back last, once both digests are in it. Any edit to the graph or the list
    // has to come before this call.
    std::memcpy(bytes.data(), &header, sizeof header);
}

// Sorted, and mixed on purpose: A, AB, B and BA are in the graph but too short for the list. The
// damage cases count on ABC and ABCD being the first two words of the list.
const Strings kSmall = {"A", "AB", "ABC", "ABCD", "ABD", "ABDEFG", "B", "BA", "BAR", "BARS", "ZOO", "ZOOM"};

struct RoundTrip {
    const char* name;
    Strings words;
};

class WordFileRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// What the compiler writes, the game reads back: the list is the graph's words longer than
// two letters, in order, and each unit's shortest completion is that of its words.
TEST_P(WordFileRoundTrip, TheListIsTheGraphsLongWordsAndTheShortestCompletionsHold) {
    const auto& words = GetParam().words;
    std::string error;
    auto file = Open(Compiled(words), error);
    ASSERT_TRUE(file) << error;
    Strings expected;
    std::copy_if(words.begin(), words.end(), std::back_inserter(expected),
                 [](const std::string& w) { return w.size() > 2; });
    EXPECT_EQ(Listed(*file), expected);
    EXPECT_EQ(GraphWords(*file), expected);
    // Every prefix of every word: its state's shortest completion against the list.
    for (const auto& word : words) {
        for (size_t n = 1; n <= word.size(); ++n) {
            const std::string prefix = word.substr(0, n);
            // Follow moves unit one letter down at each call, so after the loop it stands at the
            // state of the whole prefix.
            WordGraph::Unit unit = file->Graph().Root();
            for (char c : prefix)
                ASSERT_TRUE(file->Graph().Follow(static_cast<unsigned char>(c), unit)) << prefix;
            // Starts above any distance these lists can give. The prefix ABDE of kSmall leads only
            // to ABDEFG and gives 2, while ABD is itself a word and gives 0. Short words count
            // here too, though the list leaves them out.
            size_t shortest = 255;
            for (const auto& other : words) {
                // A word shorter than the prefix never compares equal, so the subtraction below
                // cannot wrap round.
                if (other.compare(0, n, prefix) == 0)
                    shortest = std::min(shortest, other.size() - n);
            }
            EXPECT_EQ(file->Shortest(unit), shortest) << prefix;
        }
    }
}

// Empty and OnlyShortWords both expect an empty list, but the second still has words in its graph.
INSTANTIATE_TEST_SUITE_P(Lists, WordFileRoundTrip,
                         ::testing::Values(RoundTrip{"Empty", {}},
                                           RoundTrip{"OnlyShortWords", {"A", "AB", "B"}},
                                           RoundTrip{"Small", kSmall}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shipped file of a real culture: its list is exactly its graph's long words.
TEST(WordFile, ARealCulturesListIsItsGraphsWords) {
    auto bytes = engine::Resources::LoadBytes("Dictionnary/fr-FR/lang");
    ASSERT_TRUE(bytes) << "the build generates this file";
    std::string error;
    auto file = Open(std::move(*bytes), error);
    ASSERT_TRUE(file) << error;
    const Strings listed = Listed(*file);
    // Without this floor, two empty results would pass the comparison below.
    EXPECT_GT(listed.size(), 100000u);
    EXPECT_EQ(listed, GraphWords(*file));
}

struct Damage {
    const char* name;
    std::function<void(Bytes&)> change;
    const char* reason;  // a part of the error
};

class WordFileDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(WordFileDamage, IsRefusedWithAReason) {
    auto bytes = Compiled(kSmall);
    GetParam().change(bytes);
    std::string error;
    EXPECT_FALSE(Open(bytes, error));
    // Matches a part of the message, so a file refused for some other reason than the intended one
    // still fails the test.
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Gives the offset of one part of the list within the file. It works from the header in the bytes,
// so the header must still be intact when it is called.
size_t ListAt(const Bytes& bytes, size_t part) {
    const auto h = HeaderOf(bytes);
    const auto layout = wordfile::LayoutOf(h.graphBytes, h.words, h.units, h.letters);
    const size_t at[] = {layout.ends, layout.lengths, layout.shortest, layout.letters};
    return at[part];
}
// Indexes into the array in ListAt, so the two must keep the same order.
constexpr size_t kEnds = 0, kLengths = 1, kShortest = 2, kLetters = 3;

INSTANTIATE_TEST_SUITE_P(
    Cases, WordFileDamage,
    ::testing::Values(Damage{"Empty", [](Bytes& b) { b.clear(); }, "shorter"},
                      Damage{"HeaderOnly", [](Bytes& b) { b.resize(sizeof(wordfile::Header)); }, "add up"},
                      Damage{"CutByOne", [](Bytes& b) { b.pop_back(); }, "add up"},
                      Damage{"CutInTheList", [](Bytes& b) { b.resize(ListAt(b, kLengths)); }, "add up"},
                      Damage{"OneMore", [](Bytes& b) { b.push_back(std::byte{0}); }, "add up"},
                      Damage{"NotAWordFile", [](Bytes& b) { b[0] = std::byte{'X'}; }, "not a word file"},
                      Damage{"OtherFormat", [](Bytes& b) { b[8] = std::byte{wordfile::kFormat + 1}; },
                             "format"},
                      Damage{"ALetterChanged", [](Bytes& b) { b.back() ^= std::byte{0x20}; },
                             "list does not match its digest"},
                      Damage{"AShortestChanged", [](Bytes& b) { b[ListAt(b, kShortest)] ^= std::byte{1}; },
                             "list does not match its digest"},
                      Damage{"TheGraphChanged",
                             [](Bytes& b) { b[sizeof(wordfile::Header) + 9] ^= std::byte{0x40}; }, "graph"},
                      Damage{"AGapWritten", [](Bytes& b) { b[ListAt(b, kLetters) - 1] = std::byte{1}; },
                             "list does not match its digest"},
                      // Forged past the digests: the structure alone refuses them.
                      Damage{"WordsOutOfOrder",
                             [](Bytes& b) {
                                 std::swap(b[ListAt(b, kLetters)],
                                           b[ListAt(b, kLetters) + 4]);  // ABC, ABCD -> BBC, AACD
                                 // The ends and lengths still agree with each other and the
                                 // digests are right again, which leaves the letters as the only
                                 // thing wrong.
                                 Redigest(b);
                             },
                             "list is damaged"},
                      Damage{"AnEndPastTheLetters",
                             [](Bytes& b) {
                                 // Changes the first of the four bytes of the last end. The
                                 // letters of kSmall take 30 bytes in all, and the new value lies
                                 // beyond that in either byte order.
                                 b[ListAt(b, kEnds) + 4 * (HeaderOf(b).words - 1)] = std::byte{0xFF};
                                 Redigest(b);
                             },
                             "list is damaged"},
                      Damage{"ALengthThatDisagrees",
                             [](Bytes& b) {
                                 // ABC now claims 4 letters while its end still gives 3.
                                 b[ListAt(b, kLengths)] = std::byte{4};
                                 Redigest(b);
                             },
                             "list is damaged"},
                      Damage{"ATwoLetterWord",
                             [](Bytes& b) {
                                 // ABC, ABCD -> AB, CABCD: ends 2, 7
                                 b[ListAt(b, kEnds)] = std::byte{2};
                                 // The lengths move along with the end, 2 - 0 = 2 and 7 - 2 = 5,
                                 // so a disagreement between the two cannot be what gets the file
                                 // refused.
                                 b[ListAt(b, kLengths)] = std::byte{2};
                                 b[ListAt(b, kLengths) + 1] = std::byte{5};
                                 Redigest(b);
                             },
                             "list is damaged"},
                      Damage{"MoreUnitsThanTheGraph",
                             [](Bytes& b) {
                                 auto h = HeaderOf(b);
                                 // Only the count in the header changes, and neither digest covers
                                 // the header, so the refusal has to come from the sizes.
                                 ++h.units;
                                 std::memcpy(b.data(), &h, sizeof h);
                             },
                             "add up"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file whose parts come from two lists: each part sound, the whole mismatched.
TEST(WordFile, PartsOfTwoListsAreRefused) {
    const auto cats = Compiled({"CAT", "CATS", "DOG"});
    const auto bats = Compiled({"BAT", "BATS", "HOG"});  // the same counts and shape
    // With equal sizes the copies below fit exactly, and the file cannot be refused merely for its
    // length.
    ASSERT_EQ(cats.size(), bats.size());
    const auto header = HeaderOf(cats);
    const size_t graphEnd = sizeof header + header.graphBytes;
    std::string error;
    Bytes listOfOther = cats;
    std::copy(bats.begin() + static_cast<std::ptrdiff_t>(graphEnd), bats.end(),
              listOfOther.begin() + static_cast<std::ptrdiff_t>(graphEnd));
    EXPECT_FALSE(Open(listOfOther, error));
    EXPECT_NE(error.find("digest"), std::string::npos) << error;
    // The reverse mix: the graph and the list belong together, but the digests in the header are
    // those of the other file.
    Bytes headerOfOther = cats;
    std::copy(bats.begin(), bats.begin() + sizeof header, headerOfOther.begin());
    EXPECT_FALSE(Open(headerOfOther, error));
    EXPECT_NE(error.find("digest"), std::string::npos) << error;
}

// Covers what Open on a buffer leaves out: finding the file under the resource roots, logging a
// failure and the state Words is left in.
class WordFileInit : public WordsFixture {};

// Through the game's own loading: a cut file fails Init with the file named.
TEST_F(WordFileInit, ACutFileFailsInitWithItsName) {
    auto bytes = Compiled({"CAT", "CATS", "DOG"});
    bytes.resize(bytes.size() - 3);
    // Built with an explicit length, since the bytes are binary and may hold zeros.
    std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    testsupport::WriteFile(Resource("Dictionnary/en-US/lang"), text);
    // Points the resources at the test's own directory, so Init reads the file just written and
    // not the shipped one.
    engine::Resources::SetRoots({dir_.Path().string()});
    EXPECT_FALSE(Words::Init("en-US"));
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "Dictionnary/en-US/lang"));
    // A failed Init must leave no words behind.
    EXPECT_TRUE(Words::WordsArray().empty());
}

// A forged file whose guide names an earlier letter as the next sibling (so the letters below
// a row would go round for ever): next letters end, and the words are as before.
TEST_F(WordFileInit, NextLettersEndOnAGuideThatGoesBack) {
    auto bytes = Compiled({"ABC", "ABD", "ABDE"});
    {
        const size_t graph = sizeof(wordfile::Header);
        dawgdic::Dictionary dictionary;
        dictionary.Map(bytes.data() + graph);
        dawgdic::BaseType d = dictionary.root();
        // Leaves d as the index of the state reached by ABD, which the guide uses as well.
        ASSERT_TRUE(dictionary.Follow('A', &d) && dictionary.Follow('B', &d) && dictionary.Follow('D', &d));
        // The graph starts with its unit count, which total_size leaves out, so one BaseType is
        // added to reach the guide.
        const size_t guide = graph + sizeof(dawgdic::BaseType) + dictionary.total_size();
        // The guide also opens with a count, then holds two bytes for each unit, first child and
        // next sibling, so + 1 picks the sibling. D was the last letter below AB; now the chain
        // runs C, D, C and so on.
        bytes[guide + sizeof(dawgdic::BaseType) + d * 2 + 1] = std::byte{'C'};  // D's sibling: C again
        Redigest(bytes);
    }
    testsupport::WriteFile(Resource("Dictionnary/en-US/lang"),
                           std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    engine::Resources::SetRoots({dir_.Path().string()});
    // Must succeed: loading accepts this file, so it is the lookups below that have to come to an
    // end.
    ASSERT_TRUE(Words::Init("en-US"));
    Words::LoadWords(10);
    // Each letter is expected once, even though the siblings now form a ring.
    EXPECT_EQ(Words::GetPossibleLetters(Strings{"AB"}), (std::vector<char>{'C', 'D'}));
    EXPECT_EQ(Words::GetPossibleWords("AB").ToStrings(), (Strings{"ABC", "ABD", "ABDE"}));
}

}  // namespace
}  // namespace quillrun::testing
