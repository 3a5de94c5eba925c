// Word files are mapped from resource bytes; a damaged, cut or replaced file must be refused,
// never crash, and one that opens must hold what its readers rely on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary/DictionaryHost.hpp"
#include "dictionary/WordFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::byte> bytes(size);
    if (size)
        std::memcpy(bytes.data(), data, size);
    std::string error;
    auto file = quillrun::WordFile::Open(quillrun::DictionaryHost::FromBuffer(std::move(bytes)), error);
    if (!file)
        return 0;
    // The listed words ascend, and the graph holds each of them.
    std::string_view before;
    for (size_t i = 0; i < file->Words() && i < 256; ++i) {
        const uint32_t from = i ? file->Ends()[i - 1] : 0;
        const std::string_view word(file->Letters() + from, file->Ends()[i] - from);
        if (word <= before || !file->Graph().Contains(word))
            __builtin_trap();
        before = word;
    }
    return 0;
}
