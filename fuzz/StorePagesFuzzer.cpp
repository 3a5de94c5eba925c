// A damaged store file is whatever the disk left: its pages are read without SQLite's checks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/prefs/detail/StorePages.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // The first half is the file, the rest a log beside it.
    std::string file = bytes.substr(0, size / 2);
    std::string log = bytes.substr(size / 2);
    engine::detail::SalvagePages(file, nullptr);
    engine::detail::SalvagePages(file, &log);
    engine::detail::LogFits(file, log);
    return 0;
}
