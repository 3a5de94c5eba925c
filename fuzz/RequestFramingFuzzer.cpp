// Request bytes reach the server from anyone on the network, split however the network likes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/RequestReader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t step = 1 + data[0] % 17;  // the first byte chooses the split
    quillrun::server::RequestReader reader(512, 256);
    using Phase = quillrun::server::RequestReader::Phase;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        std::string_view piece = bytes.substr(at, step);
        std::size_t used = reader.Feed(piece);
        if (used > piece.size())
            __builtin_trap();
        if (reader.State() == Phase::Done) {
            // What the router reads is never more than the caps allow.
            if (reader.Request().size() > 512 + 256 + 64)
                __builtin_trap();
            reader.Reset();
            at = at + used - step;  // the rest of the piece is the next request
        } else if (reader.State() == Phase::Refused) {
            break;
        }
    }
    return 0;
}
