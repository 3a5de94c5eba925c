// Request bodies reach the backend from anyone on the network.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/JsonBody.hpp"

// Parses the input as a request body and, if it is accepted, reads named fields from it as strings
// and integers. A body refused without a reason traps, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string reason;
    auto body =
        quillrun::server::ParseBody(std::string_view(reinterpret_cast<const char*>(data), size), &reason);
    if (!body) {
        if (reason.empty())
            __builtin_trap();
        return 0;
    }
    std::string text;
    std::int64_t number = 0;
    for (const char* name : {"user_uuid", "username", "tournament_id", "signature", "moves", "report_id",
                             "culture", "word", "row_letters", "dictionary_version"})
        quillrun::server::ReadString(*body, name, text, false, &reason);
    // tournament_id is in the string list too, so the same value meets both readers whatever its
    // JSON type.
    for (const char* name : {"score", "avatar", "tournament_id"})
        quillrun::server::ReadInt(*body, name, number, false, &reason);
    return 0;
}
