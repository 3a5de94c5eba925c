// Word graphs are read from resource bytes; a damaged or replaced file must be refused, never crash.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dictionary/WordGraph.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::byte> bytes(size);
    if (size)
        std::memcpy(bytes.data(), data, size);
    std::string error;
    auto graph = quillrun::WordGraph::FromBytes(std::move(bytes), error);
    if (!graph)
        return 0;
    size_t seen = 0;
    graph->ForEachWord([&](std::string_view word) {
        // Every word the walk yields must be found again by lookup.
        if (++seen < 64 && !graph->Contains(word))
            __builtin_trap();
    });
    return 0;
}
