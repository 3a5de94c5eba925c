#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillrun {

// What the dictionary needs from its host: the bytes of a resource and a place for its log
// lines. The game hands it the engine's resource reader and log; tools and the backend keep
// the default, plain files under the resource folders and errors on stderr, so the
// dictionary links without the engine.
class DictionaryHost {
public:
    // Read-only bytes of a resource and what keeps them alive: a mapping of its file, or a
    // buffer holding them. Word files are replaced (renamed over), never rewritten in place,
    // so a mapping stays what it was when it was checked.
    struct Bytes {
        std::shared_ptr<const void> owner;
        std::span<const std::byte> view;
        bool mapped = false;  // a mapping (memory outside the heap)
    };
    // The bytes of a resource path ("Dictionnary/en-GB/lang"), nothing when it is missing.
    using Reader = std::function<std::optional<Bytes>(std::string_view path)>;
    using Logger = std::function<void(bool isError, std::string_view line)>;

    static void SetReader(Reader reader);
    static void SetLogger(Logger logger);
    static Bytes FromBuffer(std::vector<std::byte> buffer);
    // A file mapped read-only (mapping is far cheaper than filling fresh memory), read into a
    // buffer where it cannot be mapped; nothing when it is not a readable file.
    static std::optional<Bytes> MapFile(const std::string& file);
    // Hands the whole pages inside `part` of a mapping back to the system (they are read
    // again from the file if touched); returns how many bytes that released. A buffer is
    // left as it is.
    static size_t Release(const Bytes& bytes, std::span<const std::byte> part);
    // A reader of plain files: each root in turn, the exact name first, then with ".dawg".
    static Reader FileReader(std::vector<std::string> roots);
    // The source and build resource folders, as the game searches them.
    static std::vector<std::string> DefaultRoots();

    static std::optional<Bytes> Read(std::string_view path);
    static void Error(std::string_view line);
    static void Debug(std::string_view line);

    // The default reader and logger again.
    static void Reset();
};

}  // namespace quillrun
