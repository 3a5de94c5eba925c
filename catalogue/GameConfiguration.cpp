#include "catalogue/GameConfiguration.hpp"

#include "engine/core/Log.hpp"

namespace quillrun {

engine::Task<void> GameConfiguration::Initialize() {
    engine::Log::Debug("GameConfiguration: ready");
    co_return;
}

}  // namespace quillrun
