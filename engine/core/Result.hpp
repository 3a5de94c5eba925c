/*
 * Carries either success or an error message back to a caller without exceptions. Result holds a
 * value when it succeeded, Status only a flag, and both fail only through Fail.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/core/Assert.hpp"

namespace engine {

// The outcome of reading outside data: a value, or an error message the caller must look at.
template <typename T>
class [[nodiscard]] Result {
public:
    // Implicit, so a function can return a plain T. For Result<std::string> a returned string is
    // therefore a success; an error has to go through Fail.
    Result(T value) : value_(std::move(value)) {}
    static Result Fail(std::string error) {
        Result r;
        r.error_ = std::move(error);
        return r;
    }

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return error_; }

    T& Value() & {
        ENGINE_ASSERT(Ok(), "Result::Value on a failed result: check Ok() first");
        return *value_;
    }
    const T& Value() const& {
        ENGINE_ASSERT(Ok(), "Result::Value on a failed result: check Ok() first");
        return *value_;
    }
    // The reference points into the temporary Result: move it into a value before the full
    // expression ends.
    T&& Value() && {
        ENGINE_ASSERT(Ok(), "Result::Value on a failed result: check Ok() first");
        return std::move(*value_);
    }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }

private:
    // Private, so a Result without a value comes from Fail and not from a caller.
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

// A result with no value.
class [[nodiscard]] Status {
public:
    Status() = default;
    static Status Fail(std::string error) {
        Status s;
        // The flag is separate from the text, so even Fail("") counts as failed.
        s.failed_ = true;
        s.error_ = std::move(error);
        return s;
    }
    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

}  // namespace engine
