#include "server/ScoreVerifier.hpp"

namespace quillrun::server {

MovesVerdict ReplayMoves(const MovesCheck& check) {
    if (!check.moves.is_object() && !check.moves.is_array()) {
        return MovesVerdict::Malformed;
    }
    // No rules library in this build: nothing can be verified, so nothing is.
    return MovesVerdict::Unavailable;
}

}  // namespace quillrun::server
