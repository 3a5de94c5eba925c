// A move log arrives with every tournament score and is replayed by the backend.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/MoveLog.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto log =
        quillrun::rules::MoveLog::FromJson(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!log) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    // What reads must write back and read again.
    std::string again;
    if (!quillrun::rules::MoveLog::FromJson(log->ToJson(), again))
        __builtin_trap();
    return 0;
}
