#pragma once

#include "dictionary/DictionaryHost.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace quillrun {

// The game's dictionary finds its word files through the engine's resources (so --data-dir and
// test roots apply), maps them, and writes to the engine's logs.
inline void InstallEngineDictionaryHost() {
    DictionaryHost::SetReader([](std::string_view path) -> std::optional<DictionaryHost::Bytes> {
        const auto file = engine::Resources::Find(path);
        return file ? DictionaryHost::MapFile(*file) : std::nullopt;
    });
    DictionaryHost::SetLogger([](bool isError, std::string_view line) {
        if (isError)
            engine::Log::Error(line);
        else
            engine::Log::Debug(line);
    });
}

}  // namespace quillrun
