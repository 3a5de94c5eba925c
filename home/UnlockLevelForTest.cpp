/*
 * Wires a button to a text field so that a whole number typed there rewrites the lock state and
 * score of every catalogue level, then sends the navigator to HOME.
 */
#include "home/UnlockLevelForTest.hpp"

#include <charconv>

#include "app/navigation/Navigator.hpp"
#include "base/types/BuildType.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "engine/core/Log.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"

namespace quillrun {

void UnlockLevelForTest::Fields(engine::FieldVisitor& v) {
    v.Field("Input", Input).Field("OK", OK);
}

void UnlockLevelForTest::UnlockUpTo(int n) {
    for (const auto& level : LevelCatalogue::Levels()) {
        // For n = 5 the indexes 0 to 3 open and those from 4 upwards lock; n = 1 locks everything
        // from index 0.
        bool open = level->LevelIndex() < n - 1;
        level->Unlocked = open;
        level->SaveScore(open ? level->LevelDescriptor().TargetScore + 100 : 0);
    }
    Navigator::ResetStates({GameState::HOME});
}

void UnlockLevelForTest::OnEnable() {
    // A testers' tool: players of an optimised build never see it.
    if (!BuildType::Development())
        gameObject().SetActive(false);
}

void UnlockLevelForTest::Start() {
    if (!OK)
        return;
    click_ = OK->onClick.Connect([this] {
        const std::string text = Input ? Input->Text() : std::string();
        int n = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
        // The whole text must be one int: "12a" stops before the end, while empty text or a number
        // too large sets an error.
        if (error != std::errc{} || end != text.data() + text.size()) {
            engine::Log::Errorf("UnlockLevelForTest: {} is not a level number", text);
            return;
        }
        UnlockUpTo(n);
    });
}

}  // namespace quillrun
