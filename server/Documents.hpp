#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "server/Store.hpp"

namespace quillrun::server {

constexpr std::size_t kRankingLines = 100;

// Writes the static documents into one folder: the tournament list with each tournament's current
// ranking, one ranking document per tournament, and the level and store catalogues (copied from
// the shipped resources when the operator has not put their own). Files are replaced atomically
// and only when their content changes.
class Documents {
public:
    Documents(std::filesystem::path folder, std::filesystem::path resources);
    // Returns false and sets reason when a file cannot be written.
    bool Generate(Store& store, std::string* reason);

private:
    bool Write(const std::string& name, const std::string& text, std::string* reason);

    std::filesystem::path folder_;
    std::filesystem::path resources_;
    std::map<std::string, std::string> written_;
};

}  // namespace quillrun::server
