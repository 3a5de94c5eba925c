/*
 * Answers the engine's questions about the device from within a web page. The constructor gathers
 * every value once, and the getters return references to those stored copies.
 */
#include "engine/web/BrowserDevice.hpp"

#include <emscripten.h>

#include <cstdlib>

#include "engine/core/Log.hpp"
#include "engine/core/Product.hpp"

namespace engine {

namespace {

// The page allocates the buffer, with one byte more than the UTF-8 length for the closing zero,
// and the caller must free it.
EM_JS(char*, UserAgent, (), {
    var text = navigator.userAgent || "Browser";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(int, OpenInTab, (const char* url), { return window.open(UTF8ToString(url), "_blank", "noopener") ? 1 : 0; });

}  // namespace

BrowserDevice::BrowserDevice(std::filesystem::path dataDirectory)
    : dataDirectory_(std::move(dataDirectory)),
      applicationId_(Product::Current().applicationId),
      applicationVersion_(QUILLRUN_VERSION),
      operatingSystem_("Web") {
    char* agent = UserAgent();
    // The assignment copies the text, so the buffer can go right after.
    deviceModel_ = agent;
    std::free(agent);
}

bool BrowserDevice::Launch(const std::string& url) {
    // A page opened with noopener gives no handle back: a refusal shows as nothing.
    OpenInTab(url.c_str());
    Log::Debugf("Device: opening {} in a new tab", url);
    return true;
}

}  // namespace engine
