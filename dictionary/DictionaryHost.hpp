#pragma once

#include <cstddef>
#include <functional>
#include <optional>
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
    // The bytes of a resource path ("Dictionnary/en-GB/lang"), nothing when it is missing.
    using Reader = std::function<std::optional<std::vector<std::byte>>(std::string_view path)>;
    using Logger = std::function<void(bool isError, std::string_view line)>;

    static void SetReader(Reader reader);
    static void SetLogger(Logger logger);
    // A reader of plain files: each root in turn, the exact name first, then with ".dawg".
    static Reader FileReader(std::vector<std::string> roots);
    // The source and build resource folders, as the game searches them.
    static std::vector<std::string> DefaultRoots();

    static std::optional<std::vector<std::byte>> Read(std::string_view path);
    static void Error(std::string_view line);
    static void Debug(std::string_view line);

    // The default reader and logger again.
    static void Reset();
};

}  // namespace quillrun
