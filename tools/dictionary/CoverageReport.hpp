#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quillrun::tools {

// quillrun-dict-report: measures compiled word graphs against hunspell, per culture.
//   quillrun-dict-report [--sample N] (--culture NAME --graph FILE --hunspell BASE
//                        [--list FILE]... [--removed FILE] [--keep-capitalised])...
// For each culture: its number of words, the share of hunspell's forms of 3 to 10 letters
// (expanded from BASE.aff/.dic, filtered and normalised as the compiler does) that the graph
// holds, and the share of its words that hunspell rejects (no expanded form and no list entry
// that `hunspell -l` accepts spells it), with a sample of those. It also checks a sample of N
// expanded forms with `hunspell -l` itself. With the compiler's removal report (--removed), the
// words its rules removed are left out of the held share, and the count per rule is printed.
// Prints Markdown tables; exit status 2 for misuse.
class CoverageReport {
public:
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace quillrun::tools
