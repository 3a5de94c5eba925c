/*
 * Stores a sorted word list as a dawgdic graph and reads it back. Write builds the word graph,
 * then the dictionary from it and the guide from both, and saves dictionary and guide in that
 * order; Read must load them in the same order. The guide is what lets the completer list the
 * words again.
 */
#include "tools/dictionary/GraphFile.hpp"

#include <dawgdic/completer.h>
#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary-builder.h>
#include <dawgdic/guide-builder.h>

#include <filesystem>
#include <fstream>

namespace quillrun::tools {

bool GraphFile::Write(const std::vector<std::string>& sortedWords, const std::string& path,
                      std::string& error) {
    dawgdic::DawgBuilder builder;
    for (const auto& word : sortedWords) {
        // Each word carries the value 0; only its presence matters here.
        if (!builder.Insert(word.c_str(), word.size(), 0)) {
            error = "cannot insert \"" + word + "\" (not sorted, duplicate or empty)";
            return false;
        }
    }
    dawgdic::Dawg dawg;
    builder.Finish(&dawg);
    dawgdic::Dictionary dictionary;
    if (!dawgdic::DictionaryBuilder::Build(dawg, &dictionary)) {
        error = "cannot build the dictionary";
        return false;
    }
    dawgdic::Guide guide;
    if (!dawgdic::GuideBuilder::Build(dawg, dictionary, &guide)) {
        error = "cannot build the guide";
        return false;
    }

    // Written beside the target and renamed, so a failed run never leaves half a graph behind.
    const std::string temporary = path + ".tmp";
    {
        // The scope closes the file before the rename, so buffered data reaches it first.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !dictionary.Write(&out) || !guide.Write(&out)) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot rename " + temporary + ": " + ec.message();
        return false;
    }
    return true;
}

std::optional<std::vector<std::string>> GraphFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    dawgdic::Dictionary dictionary;
    dawgdic::Guide guide;
    if (!dictionary.Read(&in))
        return std::nullopt;
    if (!guide.Read(&in))
        return std::nullopt;
    std::vector<std::string> words;
    dawgdic::Completer completer(dictionary, guide);
    // Starting at the root with no prefix makes the completer visit every word. Each key is copied
    // with its length before Next moves on.
    completer.Start(dictionary.root());
    while (completer.Next())
        words.emplace_back(completer.key(), completer.length());
    return words;
}

}  // namespace quillrun::tools
