#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/core/Result.hpp"

namespace engine {

// Reads a whole file of at most `maxBytes`. The size is looked at before a byte is read, so a
// file far larger than what it should hold costs nothing; the refusal is one line.
Result<std::string> ReadCappedFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace engine
