#pragma once

#include <optional>
#include <string>

namespace quillrun {

// One integer under one PrefsStore key, read lazily and written through. The cache
// is per run: a change made to the key by other means during the run is not seen.
class PersistingInt {
public:
    // A `nonNegative` value (a balance) refuses a negative stored value: it reads as 0, with
    // a log line.
    PersistingInt(std::string id, int defaultValue, bool nonNegative = false);

    const std::string& Id() const { return id_; }
    int DefaultValue() const { return defaultValue_; }

    // The stored value, or DefaultValue while the key is absent.
    int Value();
    // Stores the value unless it equals the cached one. Not flushed to disk at once.
    void SetValue(int value);

private:
    std::string id_;
    int defaultValue_;
    bool nonNegative_;
    std::optional<int> cached_;
};

}  // namespace quillrun
