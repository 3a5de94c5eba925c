// The browser's side of engine::InstanceLock: the page takes a Web Lock named after the
// game before it starts the program, and starts it at all only when it got it, so a
// second tab of the same origin says so and does not play. The program only reads the
// page's answer.
#include <emscripten.h>

#include "engine/core/Product.hpp"
#include "engine/host/InstanceLock.hpp"

namespace engine {

namespace {

EM_JS(int, PageHoldsLock, (), { return Module["quillrunLockHeld"] ? 1 : 0; });

}  // namespace

std::string InstanceLock::FileName() {
    return Product::Current().folderName + ".lock";
}

InstanceLock::InstanceLock(const std::filesystem::path& dataDirectory) : directory_(dataDirectory) {
    if (PageHoldsLock())
        fd_ = 0;
    else
        problem_ = "another copy of the game is running in this browser";
}

InstanceLock::~InstanceLock() = default;

}  // namespace engine
