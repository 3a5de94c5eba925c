#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "dictionary/CultureWords.hpp"
#include "dictionary/DictionaryHost.hpp"
#include "dictionary/Words.hpp"
#include "rules/MoveLog.hpp"
#include "rules/Replay.hpp"
#include "rules/WordsLexicon.hpp"

// quillrun-replay [--data-dir DIR] FILE
// Plays a move log again with the rules library alone and prints its result line (exit 0), or
// one line saying why the log is refused (exit 1). DIR, when given, is searched for the word
// graphs before the installed resources.
int main(int argc, char** argv) {
    using namespace quillrun;
    std::string file;
    std::vector<std::string> roots = DictionaryHost::DefaultRoots();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data-dir" && i + 1 < argc) {
            roots.insert(roots.begin(), argv[++i]);
        } else if (file.empty() && arg.rfind("--", 0) != 0) {
            file = arg;
        } else {
            std::fprintf(stderr, "usage: quillrun-replay [--data-dir DIR] FILE\n");
            return 2;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "usage: quillrun-replay [--data-dir DIR] FILE\n");
        return 2;
    }
    std::string error;
    const auto log = rules::MoveLog::FromFile(file, error);
    if (!log) {
        std::printf("replay: %s: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    DictionaryHost::SetReader(DictionaryHost::FileReader(roots));
    const auto culture = CultureWords::Load(log->culture);
    if (!culture || culture->Culture() != log->culture) {
        std::printf("replay: no dictionary for culture %s\n", log->culture.c_str());
        return 1;
    }
    if (culture->Version() != log->dictionaryVersion) {
        std::printf(
            "replay: dictionary version mismatch: the log was played on %s, the installed %s graph is %s\n",
            log->dictionaryVersion.c_str(), log->culture.c_str(), culture->Version().c_str());
        return 1;
    }
    const rules::WordsLexicon words(culture->Narrow(log->rules.rowLength));
    const auto result = rules::Replay(*log, words);
    std::printf("%s\n", result.line.c_str());
    return result.ok ? 0 : 1;
}
