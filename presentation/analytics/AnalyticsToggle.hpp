#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"

namespace quillrun {

// The settings switch of analytics, on its element's toggle.
class AnalyticsToggle : public engine::Component {
public:
    std::string TypeName() const override { return "AnalyticsToggle"; }

protected:
    void OnEnable() override;
    void OnDisable() override { changed_.Disconnect(); }

private:
    engine::ScopedConnection changed_;
};

}  // namespace quillrun
