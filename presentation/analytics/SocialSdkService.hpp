#pragma once

#include "base/services/AInGameSingleton.hpp"

namespace quillrun {

// A second, minimal starter of the social service: activates the app when it initialises.
class SocialSdkService : public AInGameSingleton<SocialSdkService> {
public:
    std::string TypeName() const override { return "SocialSdkService"; }

protected:
    engine::Task<void> Initialize() override;
};

}  // namespace quillrun
