#pragma once

#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace quillrun {

// A translation document read and parsed on first access, once: later accesses return the
// same document, or rethrow the same failure.
class DeferredDocument {
public:
    // A translation is a few tens of kilobytes; far more is not one.
    static constexpr std::size_t kMaxTranslationBytes = 1024 * 1024;

    // The resource "Translations/" + fileName; nothing is read yet.
    explicit DeferredDocument(std::string fileName) : fileName_(std::move(fileName)) {}

    const std::string& FileName() const { return fileName_; }
    bool IsLoaded() const { return loaded_; }
    // The parsed root object; throws when the resource is missing or not a JSON object.
    const nlohmann::json& Value();

private:
    std::string fileName_;
    std::once_flag once_;
    bool loaded_ = false;
    nlohmann::json document_;
    std::exception_ptr failure_;
};

}  // namespace quillrun
