#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::detail {

// Reads the store's rows straight from the pages of an SQLite file, for when SQLite itself
// refuses the file (a damaged header, a cut file). The rows live in the cells of the store
// table's b-tree pages; each is taken only if it reads whole and as the store writes it.
struct StoreRow {
    std::string key;
    std::variant<int, float, std::string> value;
};

struct PageSalvage {
    std::vector<StoreRow> rows;
    // Cells that were there but did not read whole: values the player loses.
    int dropped = 0;
};

// `log`, when given, is a write-ahead log known to belong to the file: its committed pages
// replace the file's.
PageSalvage SalvagePages(std::string_view file, const std::string* log);

// False when a write-ahead log cannot be this file's: another page size, or a committed size
// smaller than the file (the store never shrinks its file).
bool LogFits(std::string_view file, std::string_view log);

}  // namespace engine::detail
