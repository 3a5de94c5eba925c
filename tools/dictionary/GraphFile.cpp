/*
 * Packs a word list into one binary file and reads such a file back. Build works in a fixed order:
 * BuildParts makes the dawgdic dictionary and guide, GraphBytes serialises them,
 * ShortestCompletions derives a table with one entry per unit, and the sections are copied to the
 * offsets LayoutOf gives, with digests and header last. Write hands the result to ReplaceFile.
 * Read uses just the header and the graph, and recovers the words by walking the graph.
 */
#include "tools/dictionary/GraphFile.hpp"

#include <dawgdic/completer.h>
#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary-builder.h>
#include <dawgdic/guide-builder.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "dictionary/format/WordFileFormat.hpp"
#include "tools/dictionary/ReplaceFile.hpp"

namespace quillrun::tools {
namespace {

struct Graph {
    dawgdic::Dictionary dictionary;
    dawgdic::Guide guide;
};

bool BuildParts(const std::vector<std::string>& sortedWords, Graph& graph, std::string& error) {
    dawgdic::DawgBuilder builder;
    for (const auto& word : sortedWords) {
        if (word.size() > wordfile::kLongestWord) {
            error = "\"" + word.substr(0, 20) + "...\" is longer than any word the game reads";
            return false;
        }
        // The value 0 carries no data: membership is what counts, and has_value later tells where
        // a word ends.
        if (!builder.Insert(word.c_str(), word.size(), 0)) {
            error = "cannot insert \"" + word + "\" (not sorted, duplicate or empty)";
            return false;
        }
    }
    dawgdic::Dawg dawg;
    builder.Finish(&dawg);
    if (!dawgdic::DictionaryBuilder::Build(dawg, &graph.dictionary)) {
        error = "cannot build the dictionary";
        return false;
    }
    if (!dawgdic::GuideBuilder::Build(dawg, graph.dictionary, &graph.guide)) {
        error = "cannot build the guide";
        return false;
    }
    return true;
}

std::vector<std::byte> Bytes(const std::string& text) {
    std::vector<std::byte> bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

std::optional<std::vector<std::byte>> GraphBytes(const Graph& graph, std::string& error) {
    std::ostringstream out(std::ios::binary);
    // Dictionary first, guide second: Read takes them from the stream in the same order.
    if (!graph.dictionary.Write(&out) || !graph.guide.Write(&out)) {
        error = "cannot write the graph";
        return std::nullopt;
    }
    return Bytes(out.str());
}

// For each unit, the fewest letters that complete a word from it: the next letters of a row
// are the graph's branches whose shortest word fits the level.
std::vector<uint8_t> ShortestCompletions(const Graph& graph) {
    const auto& dictionary = graph.dictionary;
    std::vector<uint8_t> shortest(dictionary.size(), wordfile::kNoCompletion);
    std::vector<bool> done(dictionary.size());
    std::function<uint8_t(dawgdic::BaseType)> visit = [&](dawgdic::BaseType unit) -> uint8_t {
        // Words share endings in the graph, so a unit can be reached by several paths and is
        // computed once. The graph has no cycles, so a unit marked done is finished before it is
        // met again.
        if (done[unit])
            return shortest[unit];
        done[unit] = true;
        // With only CAT and CATS, the unit after CAT ends a word and gets 0, the one after CA 1,
        // after C 2, and the root 3. Branches below a word's end are still visited, so their units
        // get values too.
        unsigned best = dictionary.has_value(unit) ? 0 : wordfile::kNoCompletion;
        for (dawgdic::UCharType label = graph.guide.child(unit); label != '\0';) {
            dawgdic::BaseType child = unit;
            if (!dictionary.Follow(static_cast<dawgdic::CharType>(label), &child))
                break;
            best = std::min<unsigned>(best, 1u + visit(child));
            label = graph.guide.sibling(child);
        }
        shortest[unit] = static_cast<uint8_t>(std::min<unsigned>(best, wordfile::kNoCompletion));
        return shortest[unit];
    };
    // A guide without units has no child to look up; the table then stays at kNoCompletion.
    if (graph.guide.size() != 0)
        visit(dictionary.root());
    return shortest;
}

}  // namespace

// Gives the bare graph, without the header that Read insists on.
std::optional<std::vector<std::byte>> GraphFile::BuildGraph(const std::vector<std::string>& sortedWords,
                                                            std::string& error) {
    Graph graph;
    if (!BuildParts(sortedWords, graph, error))
        return std::nullopt;
    return GraphBytes(graph, error);
}

std::optional<std::vector<std::byte>> GraphFile::Build(const std::vector<std::string>& sortedWords,
                                                       std::string& error) {
    Graph graph;
    if (!BuildParts(sortedWords, graph, error))
        return std::nullopt;
    auto graphBytes = GraphBytes(graph, error);
    if (!graphBytes)
        return std::nullopt;
    const auto shortest = ShortestCompletions(graph);

    // Words no longer than kShortestDropped are left out of the list sections but remain in the
    // graph. The pointers refer into sortedWords.
    std::vector<const std::string*> kept;
    size_t letters = 0;
    for (const auto& word : sortedWords) {
        if (word.size() > wordfile::kShortestDropped) {
            kept.push_back(&word);
            letters += word.size();
        }
    }
    // The word count and the offsets in the ends section are 32-bit, so larger totals would wrap.
    if (letters > UINT32_MAX || kept.size() > UINT32_MAX) {
        error = "the list is larger than the game reads";
        return std::nullopt;
    }

    wordfile::Header header{};
    std::memcpy(header.magic, wordfile::kMagic, sizeof header.magic);
    header.format = wordfile::kFormat;
    header.words = static_cast<uint32_t>(kept.size());
    header.graphBytes = graphBytes->size();
    header.letters = letters;
    header.units = shortest.size();
    const auto layout = wordfile::LayoutOf(header.graphBytes, header.words, header.units, header.letters);
    // The buffer starts zeroed, so any gap between sections holds fixed bytes.
    std::vector<std::byte> bytes(layout.total);
    std::memcpy(bytes.data() + layout.graph, graphBytes->data(), graphBytes->size());
    uint32_t end = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        const std::string& word = *kept[i];
        std::memcpy(bytes.data() + layout.letters + end, word.data(), word.size());
        // The total is stored after adding: kept words of 4 and 6 letters give ends 4 and 10, so
        // the second spans letters 4 to 9.
        end += static_cast<uint32_t>(word.size());
        std::memcpy(bytes.data() + layout.ends + 4 * i, &end, 4);
        bytes[layout.lengths + i] = static_cast<std::byte>(word.size());
    }
    std::memcpy(bytes.data() + layout.shortest, shortest.data(), shortest.size());

    // Digests wait until the sections are filled, since they cover those bytes; the second covers
    // everything behind the graph. The header is copied last because it holds both.
    header.graphDigest = wordfile::Digest(bytes.data() + layout.graph, header.graphBytes);
    const std::byte* list = bytes.data() + layout.graph + header.graphBytes;
    const size_t listSize = layout.total - layout.graph - header.graphBytes;
    std::vector<uint64_t> pieces(wordfile::Pieces(listSize));
    for (size_t p = 0; p < pieces.size(); ++p)
        pieces[p] = wordfile::PieceDigest(list, listSize, p);
    header.listDigest = wordfile::CombinePieces(pieces.data(), pieces.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    return bytes;
}

bool GraphFile::Write(const std::vector<std::string>& sortedWords, const std::string& path,
                      std::string& error) {
    const auto bytes = Build(sortedWords, error);
    if (!bytes)
        return false;
    // A game that has the old file mapped keeps reading the old one.
    return ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                       error);
}

std::optional<std::vector<std::string>> GraphFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    wordfile::Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.magic, wordfile::kMagic, sizeof header.magic) != 0 ||
        header.format != wordfile::kFormat)
        return std::nullopt;
    dawgdic::Dictionary dictionary;
    dawgdic::Guide guide;
    if (!dictionary.Read(&in))
        return std::nullopt;
    if (!guide.Read(&in))
        return std::nullopt;
    // The words come from the graph, so the short ones absent from the list sections are returned
    // as well.
    std::vector<std::string> words;
    dawgdic::Completer completer(dictionary, guide);
    completer.Start(dictionary.root());
    while (completer.Next())
        words.emplace_back(completer.key(), completer.length());
    return words;
}

}  // namespace quillrun::tools
