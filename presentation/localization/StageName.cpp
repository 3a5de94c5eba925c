/*
 * Turns a stage Id into display text, giving the caller's fallback when the lookup throws, comes
 * back empty or returns one of the manager's two placeholder texts.
 */
#include "presentation/localization/StageName.hpp"

#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

std::string StageNameKey(const std::string& stageId) {
    return "stages." + stageId;
}

std::string StageName(const std::string& stageId, const std::string& fallback) {
    // An empty Id would otherwise look up the bare key "stages.".
    if (stageId.empty())
        return fallback;
    std::string text;
    try {
        text = LocalizationManager::GetString(StageNameKey(stageId));
    } catch (const std::exception&) {
        return fallback;
    }
    if (text.empty() || text == LocalizationManager::kMissingTranslation ||
        text == LocalizationManager::kLanguageMissing)
        return fallback;
    return text;
}

}  // namespace quillrun
