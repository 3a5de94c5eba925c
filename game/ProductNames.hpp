#pragma once

#include "engine/core/Product.hpp"

namespace quillrun {

// The product's names, given to the engine before any host starts.
inline engine::Product QuillrunProduct() {
    return {"Quillrun", "com.quillrun.game", "quillrun", "QUILLRUN", "pictures/app-icon.svg"};
}

}  // namespace quillrun
