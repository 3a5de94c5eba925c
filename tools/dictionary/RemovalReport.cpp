/*
 * Writes the report as tab-separated lines and parses the same layout back into words grouped by
 * section. Lines starting with # are skipped on reading, and the evidence column is dropped.
 */
#include "tools/dictionary/RemovalReport.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/dictionary/SourceReader.hpp"

namespace quillrun::tools {

bool RemovalReport::Write(const std::string& path, const std::vector<DropRules::Removal>& removals,
                          const std::vector<Addition>& additions, std::string& error) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "# Words the drop rules left out, then the reviewed additions: section, word, evidence.\n";
        for (const auto& removal : removals)
            out << DropRuleName(removal.rule) << '\t' << removal.word << '\t' << removal.evidence << '\n';
        for (const auto& addition : additions)
            out << "added\t" << addition.word << '\t' << addition.source << '\n';
        if (!out) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    // Leaving the block above closed the stream, so its buffer is written out before the file
    // takes its final name.
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

std::optional<RemovalReport::Sections> RemovalReport::Read(const std::string& path) {
    const auto lines = SourceReader::ReadPlainList(path);
    if (!lines)
        return std::nullopt;
    Sections sections;
    for (const auto& line : *lines) {
        if (line.starts_with('#'))
            continue;
        // A single line without a tab rejects the whole report, not just that line.
        const size_t first = line.find('\t');
        if (first == std::string::npos)
            return std::nullopt;
        // In "added<TAB>WORD<TAB>source" the tabs sit at 5 and 10, so 4 characters from 6 are
        // taken. With no second tab the length is huge and substr stops at the line's end.
        const size_t second = line.find('\t', first + 1);
        sections[line.substr(0, first)].push_back(line.substr(first + 1, second - first - 1));
    }
    return sections;
}

}  // namespace quillrun::tools
