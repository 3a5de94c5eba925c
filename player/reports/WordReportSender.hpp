#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// Sends the word reports kept from earlier runs once the game has started.
class WordReportSender : public engine::Component {
public:
    std::string TypeName() const override { return "WordReportSender"; }

protected:
    void Start() override;
};

}  // namespace quillrun
