/*
 * Reads a whole regular file into a string, or fails with a message naming the file; a file of
 * exactly maxBytes is accepted.
 */
#include "engine/core/CappedFile.hpp"

#include <fmt/format.h>

#include <fstream>

namespace engine {

Result<std::string> ReadCappedFile(const std::filesystem::path& file, std::size_t maxBytes) {
    using R = Result<std::string>;
    // The error_code overloads report failures here instead of throwing, so they can be returned
    // as a Result.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return R::Fail(fmt::format("{}: not a file", file.string()));
    auto size = std::filesystem::file_size(file, ec);
    if (ec)
        return R::Fail(fmt::format("{}: {}", file.string(), ec.message()));
    if (size > maxBytes)
        return R::Fail(fmt::format("{}: {} bytes, more than the {} it may hold", file.string(), size, maxBytes));
    std::ifstream in(file, std::ios::binary);
    // Read no more than the cap even if the file grows meanwhile.
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that shrank since it was measured stops at its end, which is accepted; the resize
    // below drops the unread tail.
    if (!in && !in.eof())
        return R::Fail(fmt::format("{}: cannot be read", file.string()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace engine
