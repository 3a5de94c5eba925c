#pragma once

#include <functional>
#include <string>

#include "engine/object/Component.hpp"

namespace quillrun {

// Tells the player, once a run, that progress cannot be saved (a full or read-only disk):
// the store keeps the values in memory and tries again, so the game goes on. Tells, once too,
// how many values a damaged save file lost.
class SaveFailureNotice : public engine::Component {
public:
    static constexpr const char* kMessageKey = "save.cannot-save";
    static constexpr const char* kValuesLostKey = "save.values-lost";

    // How the game shows a translation key's message, with the text for its "{0}" (empty when
    // it has none); unset, nothing is taken or shown.
    static std::function<void(const std::string& key, const std::string& argument)>& Present();

    std::string TypeName() const override { return "SaveFailureNotice"; }

protected:
    void Update() override;
};

}  // namespace quillrun
