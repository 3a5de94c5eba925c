// Writes to a store until killed, printing "<i> <last>" after each step returns: every printed
// step is an acknowledged write.
#include <cstdio>
#include <string>
#include <type_traits>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "tests/engine/prefs/writer/PrefsWriterProtocol.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s STORE TAG\n", argv[0]);
        return 2;
    }
    // Sets this run's keys apart from those of runs with another tag.
    const std::string tag = argv[2];
    if (!engine::PrefsStore::Open(argv[1]))
        return 3;
    // Carries on from the count an earlier run left, while i starts again at 0.
    int last = engine::PrefsStore::GetInt(prefswriter::kLastKey);
    for (int i = 0;; ++i) {
        std::string key = prefswriter::Key(tag, i);
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) {
                    engine::PrefsStore::SetInt(key, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    engine::PrefsStore::SetFloat(key, v);
                } else {
                    engine::PrefsStore::SetString(key, v);
                }
            },
            prefswriter::ValueAt(i));
        // Stored after the step's value, so a count found on disk means that value was written
        // before it. Starting from 5, the first step stores 6 and prints "0 6".
        engine::PrefsStore::SetInt(prefswriter::kLastKey, ++last);
        std::printf("%d %d\n", i, last);
        // Without the flush, a kill would lose acknowledged steps still in the buffer.
        std::fflush(stdout);
    }
}
