// The deployment settings file is read at every start of the game and the backend.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/DeploymentSettings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto load = quillrun::ParseDeploymentSettings(std::string_view(reinterpret_cast<const char*>(data), size),
                                                  "fuzz");
    // A refusal names what is wrong; an acceptance carries the settings.
    if (!load && load.error.empty())
        __builtin_trap();
    return 0;
}
