/*
 * Reads, size-limits and parses a translation file inside call_once, so concurrent first callers
 * wait for one load and then share its document or its failure.
 */
#include "presentation/localization/DeferredDocument.hpp"

#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace quillrun {

const nlohmann::json& DeferredDocument::Value() {
    std::call_once(once_, [this] {
        try {
            std::string path = "Translations/" + fileName_;
            auto text = engine::Resources::LoadText(path, kMaxTranslationBytes);
            if (!text)
                throw std::runtime_error("Localization: " + text.Error());
            auto parsed = nlohmann::json::parse(text.Value());
            if (!parsed.is_object())
                throw std::runtime_error("Localization: " + path + " is not a JSON object");
            document_ = std::move(parsed);
            loaded_ = true;
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
            // The exception is kept rather than let out: call_once treats a call that throws as
            // not done, and the next access would read the file again.
            failure_ = std::current_exception();
        }
    });
    if (failure_)
        std::rethrow_exception(failure_);
    return document_;
}

}  // namespace quillrun
