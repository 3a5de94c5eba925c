// A progress file is brought in from another machine: it must be checked whole before use.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "player/ProgressTransfer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto entries =
        quillrun::ProgressTransfer::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!entries.Ok() && entries.Error().empty())
        __builtin_trap();
    return 0;
}
