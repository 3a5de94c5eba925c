#pragma once

#include <string>
#include <string_view>

namespace engine {

// The names the game gives the engine before it starts a host: the window title, the
// application id, the data folder's name and the prefix of the environment variables the
// engine reads ("<prefix>_DATA_DIR", "<prefix>_RENDERER"). The engine names no product itself.
struct Product {
    std::string name = "Application";
    std::string applicationId = "org.example.application";
    std::string folderName = "application";
    std::string environmentPrefix = "APPLICATION";
    std::string icon;  // resource path of the window's icon; empty for none

    // "<prefix>_<suffix>".
    std::string Variable(std::string_view suffix) const {
        return environmentPrefix + "_" + std::string(suffix);
    }

    static const Product& Current();
    static void Set(Product product);
};

}  // namespace engine
