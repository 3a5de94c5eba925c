#include "app/startup/CommandLine.hpp"

#include <charconv>
#include <string_view>

namespace quillrun {

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                line.error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--scene") {
            if (!value(line.scene))
                break;
        } else if (arg == "--screenshot") {
            if (!value(line.screenshot))
                break;
        } else if (arg == "--frames") {
            std::string text;
            if (!value(text))
                break;
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), line.frames);
            if (ec != std::errc{} || ptr != text.data() + text.size()) {
                line.error = "--frames needs a whole number, not " + text;
                break;
            }
        } else {
            line.error = "unknown option " + std::string(arg);
            break;
        }
    }
    return line;
}

}  // namespace quillrun
