/*
 * Carries the player's stored entries out to a file and back through two buttons. Export flushes
 * the preferences, writes the file and reports its folder. Import reads the file, compares it with
 * the current entries, and then either replaces them at once or hands the replacement to a
 * question as its confirm callback. Messages, questions and the step after a successful import run
 * through three replaceable hooks shared by all instances.
 */
#include "presentation/settings/ProgressTransferButtons.hpp"

#include "app/popups/PopupController.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/Device.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "player/ImportChange.hpp"
#include "player/ProgressTransfer.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {
namespace {

// The translation with "{0}", "{1}"... replaced by the values in order.
std::string Text(const std::string& key, const std::vector<std::string>& values = {}) {
    std::string text = LocalizationManager::GetString(key);
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted value; resuming at its start would loop forever
        // on a value that contains the mark itself.
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + values[i].size()))
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

// Kept together so that one assignment restores all the defaults.
struct Hooks {
    std::function<void()> afterImport;
    std::function<void(const std::string&)> tell;
    ProgressTransferButtons::Ask askFirst;
};

Hooks DefaultHooks() {
    Hooks hooks;
    hooks.afterImport = [] {};
    hooks.tell = [](const std::string& text) {
        // The popup is looked up when a message is due, so the hook may exist before the popup
        // does; without one the message is dropped.
        if (auto* popup = PopupController::Instance())
            popup->Show(text);
    };
    hooks.askFirst = [](const std::string& text, const std::string& confirm, std::function<void()> yes,
                        const std::string& cancel) {
        // Without a popup `yes` is never called, so an import that needs an answer leaves the
        // progress as it is.
        if (auto* popup = PopupController::Instance())
            popup->Show(text, confirm, std::move(yes), cancel, nullptr);
    };
    return hooks;
}

Hooks& TheHooks() {
    static Hooks hooks = DefaultHooks();
    return hooks;
}

}  // namespace

std::filesystem::path ProgressTransferButtons::TransferFile() {
    return engine::Device::Current().DocumentsDirectory() / kFileName;
}

std::function<void()>& ProgressTransferButtons::AfterImport() {
    return TheHooks().afterImport;
}
std::function<void(const std::string&)>& ProgressTransferButtons::Tell() {
    return TheHooks().tell;
}
ProgressTransferButtons::Ask& ProgressTransferButtons::AskFirst() {
    return TheHooks().askFirst;
}
void ProgressTransferButtons::ResetStatics() {
    // Assigns into the existing object, so references handed out earlier by Tell, AskFirst and
    // AfterImport stay valid and now see the defaults.
    TheHooks() = DefaultHooks();
}

void ProgressTransferButtons::Fields(engine::FieldVisitor& v) {
    v.Field("ExportButton", ExportButton).Field("ImportButton", ImportButton);
}

void ProgressTransferButtons::Start() {
    if (auto* button = ExportButton.Get())
        export_ = button->onClick.Connect([this] { Export(); });
    if (auto* button = ImportButton.Get())
        import_ = button->onClick.Connect([this] { Import(); });
}

void ProgressTransferButtons::Export() {
    const auto file = TransferFile();
    // Writes still waiting in memory belong in the document.
    engine::PrefsStore::Save();
    if (auto done = ProgressTransfer::ExportTo(file); !done) {
        engine::Log::Warningf("Settings: progress not exported: {}", done.Error());
        Tell()(Text("transfer.export-failed", {file.parent_path().string()}));
        return;
    }
    engine::Log::Debugf("Settings: progress exported to {}", file.string());
    Tell()(Text("transfer.exported", {file.parent_path().string()}));
}

void ProgressTransferButtons::Import() {
    const auto file = TransferFile();
    std::error_code ec;
    // With an error code, exists returns false instead of throwing, so a location that cannot be
    // checked is reported as a missing file.
    if (!std::filesystem::exists(file, ec)) {
        Tell()(Text("transfer.import-missing", {file.parent_path().string()}));
        return;
    }
    auto entries = ProgressTransfer::ReadFile(file);
    if (!entries) {
        engine::Log::Warningf("Settings: progress not imported: {}", entries.Error());
        Tell()(Text("transfer.import-refused"));
        return;
    }
    const ImportChange change = ImportChange::Between(engine::PrefsStore::Entries(), entries.Value());
    if (!change.AsksFirst()) {
        Replace(entries.Value());
        return;
    }
    // The marks {0} and {1} take the balance now and after, {2} and {3} the levels now and after.
    // The answer may come after this function has returned, so the callback owns the entries;
    // `change` was computed earlier and does not depend on them being moved. Replace is static, so
    // the callback needs no pointer to this component.
    AskFirst()(
        Text("transfer.import-confirm",
             {std::to_string(change.balanceNow), std::to_string(change.balanceAfter),
              std::to_string(change.levelsNow), std::to_string(change.levelsAfter)}),
        Text("transfer.import-anyway"), [read = std::move(entries).Value()] { Replace(read); },
        Text("common.cancel"));
}

void ProgressTransferButtons::Replace(const std::vector<engine::PrefsStore::Entry>& entries) {
    // Direct and confirmed imports both end here, and AfterImport runs only once Apply has
    // succeeded.
    if (auto done = ProgressTransfer::Apply(entries); !done) {
        engine::Log::Warningf("Settings: progress not imported: {}", done.Error());
        Tell()(Text("transfer.import-failed"));
        return;
    }
    engine::Log::Debugf("Settings: progress imported, {} entries", entries.size());
    AfterImport()();
}

}  // namespace quillrun
