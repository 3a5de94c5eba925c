#include "tools/dictionary/RemovalReport.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/dictionary/ReplaceFile.hpp"
#include "tools/dictionary/SourceReader.hpp"

namespace quillrun::tools {

bool RemovalReport::Write(const std::string& path, const std::vector<DropRules::Removal>& removals,
                          const std::vector<Addition>& additions, std::string& error) {
    std::ostringstream out;
    out << "# Words the drop rules left out, then the reviewed additions: section, word, evidence.\n";
    for (const auto& removal : removals)
        out << DropRuleName(removal.rule) << '\t' << removal.word << '\t' << removal.evidence << '\n';
    for (const auto& addition : additions)
        out << "added\t" << addition.word << '\t' << addition.source << '\n';
    return ReplaceFile(path, out.str(), error);
}

std::optional<RemovalReport::Sections> RemovalReport::Read(const std::string& path) {
    const auto lines = SourceReader::ReadPlainList(path);
    if (!lines)
        return std::nullopt;
    Sections sections;
    for (const auto& line : *lines) {
        if (line.starts_with('#'))
            continue;
        const size_t first = line.find('\t');
        if (first == std::string::npos)
            return std::nullopt;
        const size_t second = line.find('\t', first + 1);
        sections[line.substr(0, first)].push_back(line.substr(first + 1, second - first - 1));
    }
    return sections;
}

}  // namespace quillrun::tools
