/*
 * Replaces a file's contents through a temporary neighbour, which stays in the same directory so
 * that the rename need not cross file systems.
 */
#include "tools/dictionary/ReplaceFile.hpp"

#include <filesystem>
#include <fstream>

namespace quillrun::tools {

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
    const std::string temporary = path + ".tmp";
    {
        // Binary mode keeps newline bytes untranslated; the block closes the stream before the
        // rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot rename " + temporary + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace quillrun::tools
