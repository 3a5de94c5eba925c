#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace engine {
class Button;
}

namespace quillrun {

// The settings screen's export and import of the player's progress. Export writes the document
// to the device's documents folder and says where; import reads it back from there, checks the
// whole document first, asks before it would take coins away or lock levels, and then replaces
// the progress and restarts the game on it. Every outcome is told in the message popup.
// Scene fields: ExportButton, ImportButton.
class ProgressTransferButtons : public engine::Component {
public:
    static constexpr const char* kFileName = "quillrun-progress.json";

    engine::Ref<engine::Button> ExportButton;
    engine::Ref<engine::Button> ImportButton;

    // The file both buttons use.
    static std::filesystem::path TransferFile();
    // What runs after an import replaced the progress: the application restarts the game so
    // every screen reads the new progress. Tests set their own.
    static std::function<void()>& AfterImport();
    // Shows a message, or a question with a confirm and a cancel caption; the message popup by
    // default, a test's own when set.
    using Ask = std::function<void(const std::string& text, const std::string& confirm,
                                   std::function<void()> yes, const std::string& cancel)>;
    static std::function<void(const std::string& text)>& Tell();
    static Ask& AskFirst();
    static void ResetStatics();

    void Export();
    void Import();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "ProgressTransferButtons"; }

protected:
    void Start() override;

private:
    static void Replace(const std::vector<engine::PrefsStore::Entry>& entries);
    engine::ScopedConnection export_, import_;
};

}  // namespace quillrun
