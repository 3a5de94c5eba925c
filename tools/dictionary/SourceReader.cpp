/*
 * Reads word sources line by line into raw entries, in file order and with duplicates kept. Both
 * readers return nothing if the file cannot be opened, and an empty vector if it holds no entries.
 */
#include "tools/dictionary/SourceReader.hpp"

#include <fstream>

#include "tools/dictionary/AffixExpander.hpp"

namespace quillrun::tools {
namespace {

// getline removes the newline but leaves the carriage return of Windows files, which would
// otherwise become part of the entry.
void StripLineEnd(std::string& line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
}

void StripBom(std::string& line) {
    if (line.starts_with("\xEF\xBB\xBF"))
        line.erase(0, 3);
}

}  // namespace

std::optional<std::vector<std::string>> SourceReader::ReadPlainList(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::string> entries;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        StripLineEnd(line);
        // A byte order mark can only stand at the start of the file.
        if (first)
            StripBom(line);
        first = false;
        if (!line.empty())
            entries.push_back(line);
    }
    return entries;
}

std::optional<std::vector<std::string>> SourceReader::ReadHunspellStems(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::string> stems;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        StripLineEnd(line);
        if (first) {
            first = false;
            continue;  // the entry count
        }
        std::string stem, flags;
        // Lines that SplitLine refuses are skipped without an error.
        if (AffixExpander::SplitLine(line, stem, flags))
            stems.push_back(std::move(stem));
    }
    return stems;
}

}  // namespace quillrun::tools
