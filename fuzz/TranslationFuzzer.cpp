// Translation files are looked up by dotted keys; a damaged file must give a fallback text.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "presentation/localization/LocalizationManager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded())
        return 0;
    const std::vector<std::vector<std::string>> paths = {
        {"save", "cannot-save"}, {"warn-alert", "title"}, {"popup"}, {""}, {"a", "b", "c", "d"}};
    for (const auto& path : paths) {
        try {
            (void)quillrun::LocalizationManager::GetString(path, document);
        } catch (const std::runtime_error&) {
            // "invalid path": the lookup's documented answer to a walk that does not fit.
        }
    }
    return 0;
}
