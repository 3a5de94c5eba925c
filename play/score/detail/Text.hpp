#pragma once

#include <fmt/format.h>

#include <string>

#include "engine/core/Log.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun::detail {

// The translation of `key` with its "{0}", "{1}" placeholders filled; a pattern that does
// not format is logged and shown as it is.
template <typename... Args>
std::string TranslateFormat(const std::string& key, const Args&... args) {
    std::string pattern = LocalizationManager::GetString(key);
    try {
        return fmt::format(fmt::runtime(pattern), args...);
    } catch (const fmt::format_error& e) {
        engine::Log::Errorf("Localization: {} does not format: {}", key, e.what());
        return pattern;
    }
}

}  // namespace quillrun::detail
