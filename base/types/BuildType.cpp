/*
 * Answers from whether QUILLRUN_DEVELOPMENT_BUILD was defined when this unit was compiled.
 */
#include "base/types/BuildType.hpp"

namespace quillrun {

bool BuildType::Development() {
#ifdef QUILLRUN_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

}  // namespace quillrun
