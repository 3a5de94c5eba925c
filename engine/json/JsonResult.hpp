#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// A value read from outside data, or the reason it could not be read. Callers must
// look at Ok() before Value(): a failed read never yields a partly filled record.
template <typename T>
class JsonResult {
public:
    static JsonResult Success(T value) {
        JsonResult result;
        result.value_.emplace(std::move(value));
        return result;
    }
    static JsonResult Failure(std::string error) {
        JsonResult result;
        result.error_ = std::move(error);
        return result;
    }

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }

    T& Value() & {
        assert(Ok() && "JsonResult::Value on a failed read: check Ok() first");
        return *value_;
    }
    const T& Value() const& {
        assert(Ok() && "JsonResult::Value on a failed read: check Ok() first");
        return *value_;
    }
    T&& Value() && {
        assert(Ok() && "JsonResult::Value on a failed read: check Ok() first");
        return std::move(*value_);
    }
    // Empty on success.
    const std::string& Error() const { return error_; }

private:
    JsonResult() = default;
    std::optional<T> value_;
    std::string error_;
};

}  // namespace engine
