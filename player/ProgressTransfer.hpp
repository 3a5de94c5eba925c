#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace quillrun {

// The player's whole progress (levels, scores, wallet, receipts, flags, account) as one
// versioned JSON document, so it can move to another machine without an account.
class ProgressTransfer {
public:
    static constexpr int kVersion = 1;
    static constexpr const char* kFormat = "quillrun-progress";

    // The document of the open store; the same store always gives the same bytes.
    static std::string ExportDocument();
    // Writes the document through a temporary file and a rename, so a cut leaves the old file.
    static engine::Status ExportTo(const std::filesystem::path& file);

    // Checks a whole document: format, version no newer than ours, digest, every entry.
    static engine::Result<std::vector<engine::PrefsStore::Entry>> Parse(std::string_view text);
    // Reads and checks the whole of `file`; the reason, naming the file, when it cannot be used.
    static engine::Result<std::vector<engine::PrefsStore::Entry>> ReadFile(const std::filesystem::path& file);
    // Replaces the store by checked entries in one transaction; on a fault nothing changes.
    static engine::Status Apply(const std::vector<engine::PrefsStore::Entry>& entries);
    // Reads and checks `file`, then replaces the store by it in one transaction; on any
    // fault nothing changes.
    static engine::Status ImportFrom(const std::filesystem::path& file);
};

}  // namespace quillrun
