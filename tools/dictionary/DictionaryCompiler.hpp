#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quillrun::tools {

// The build-time word-graph compiler behind quillrun-dictc:
//   quillrun-dictc --output GRAPH [--min-length N] [--keep-capitalised] [--within GRAPH]
//                  [--except FILE]... [--drop-before-hyphen PRONOUN,...] [--longest-form N]
//                  [--report FILE] [--vowels LETTERS] [--offensive FILE]... [--abbreviations FILE]...
//                  [--symbols FILE]... [--keep FILE]... [--common FILE]... [--add FILE]...
//                  [--offensive-forms BASE]... (--list FILE | --stems DIC | --hunspell BASE)...
// Entries of every source (list lines, .dic stems, or every form BASE.aff gives BASE.dic) are
// filtered, normalised to A-Z and merged. --except leaves out the entries a file lists (such as
// hunspell -l's rejects); --within keeps only the words another compiled graph holds;
// --drop-before-hyphen leaves out words that hunspell knows only before one of these hyphenated
// pronouns; --longest-form leaves out expanded forms longer than N letters. The drop rules
// (DropRules) then leave out abbreviations, symbols, numerals, proper nouns and offensive words,
// from their tables (--vowels, --offensive, --abbreviations, --symbols, --keep, --common); --add joins the
// reviewed everyday words of a "word<TAB>source" file, --offensive-forms reads a hunspell
// dictionary only for the forms of offensive stems (it adds no word), and --report writes what each rule
// removed (RemovalReport). Returns the process exit status (2 for misuse).
class DictionaryCompiler {
public:
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace quillrun::tools
