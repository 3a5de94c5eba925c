// Request headers the backend reads reach it from anyone on the network: X-Forwarded-For (believed
// only from trusted proxies, parsed for everyone's requests through them) and the conditional
// headers of the documents. Lines of the input: peer, X-Forwarded-For, If-None-Match,
// If-Modified-Since, document name.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "server/ForwardedFor.hpp"
#include "server/StaticFiles.hpp"

namespace {

// One folder for every run (libFuzzer ends without exit handlers); its one file never changes.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / "quillrun-request-headers-fuzzer";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "tournaments.json") << "[]";
        return dir;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines(5);
    for (std::size_t i = 0, line = 0; i < input.size() && line < lines.size(); ++i) {
        if (input[i] == '\n')
            ++line;
        else
            lines[line] += input[i];
    }
    using namespace quillrun::server;
    static const ForwardedFor forwarded(
        {*AddressBlock::Parse("10.0.0.0/8"), *AddressBlock::Parse("::1/128")});
    std::string client = forwarded.ClientAddress(lines[0], lines[1]);
    // The client is the peer or one of the header's addresses, never other text.
    if (client != lines[0] && lines[1].find(client) == std::string::npos)
        __builtin_trap();
    AddressBlock::Parse(lines[1]);
    ParseHttpDate(lines[3]);
    StaticFiles files(Folder(), 2);
    StaticAnswer answer = files.Serve(lines[4].empty() ? "tournaments.json" : lines[4], lines[2], lines[3]);
    if (answer.status == 304 && !answer.body.empty())
        __builtin_trap();
    return 0;
}
