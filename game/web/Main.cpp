// The game in a browser page. The page (game/web/shell.html) mounts the data folder over
// IndexedDB, holds the one-tab lock and calls main; main reads the page's address as the
// desktop reads its command line, has the page fetch the one culture's word lists it
// needs, and then runs one frame per animation frame: nothing here waits.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/startup/CommandLine.hpp"
#include "dictionary/Words.hpp"
#include "economy/ads/AdsManagerMediation.hpp"
#include "economy/store/IAPManager.hpp"
#include "economy/store/StoreCoinPackItem.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Product.hpp"
#include "engine/host/InstanceLock.hpp"
#include "engine/host/SdlHost.hpp"
#include "engine/link/DeepLinks.hpp"
#include "engine/locale/Cultures.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/web/BrowserDevice.hpp"
#include "game/DictionaryWiring.hpp"
#include "game/GameRun.hpp"
#include "game/HouseServices.hpp"
#include "game/ProductNames.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "platform/ads/HouseAdNetwork.hpp"
#include "platform/notifications/NotificationService.hpp"
#include "platform/purchase/DesktopPurchaseService.hpp"
#include "economy/store/StoreItem.hpp"
#include "engine/object/World.hpp"
#include "platform/purchase/PurchaseConfirmDialog.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterSlot.hpp"
#include "play/LetterSpawn.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"
#include "player/Deployment.hpp"
#include "presentation/accessibility/TextSize.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "settings/DeploymentSettings.hpp"

namespace quillrun {
namespace {

constexpr const char* kSettingsFile = "/quillrun/deploy/settings.json";
// Where the installed layout keeps the word lists (the page packs its resources that way).
constexpr const char* kWordListFolder = "/share/quillrun/resources/Dictionnary";

// Strings made by the page are handed over in memory the program frees.
std::string Take(char* text) {
    std::string out(text ? text : "");
    std::free(text);
    return out;
}

// The page's address as a command line: ?autoplay=1&level=N&seed=S&lang=C&levels=A-B
// &input=tap&link=URL; the device's culture is the browser's unless lang says otherwise.
EM_JS(char*, PageArguments, (), {
    var query = new URLSearchParams(location.search);
    var args = [];
    if (query.get("autoplay") == "1")
        args.push("--autoplay");
    [["level", "--level"], ["levels", "--levels"], ["seed", "--seed"], ["input", "--input"],
     ["states", "--states"], ["text-size", "--text-size"]]
        .forEach(function(pair) {
            if (query.has(pair[0]))
                args.push(pair[1], query.get(pair[0]));
        });
    args.push("--language", query.get("lang") || navigator.language || "en-GB");
    if (query.has("link"))
        args.push(query.get("link"));
    var text = args.join("\n");
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(char*, PageHost, (), {
    var size = lengthBytesUTF8(location.host) + 1;
    var out = _malloc(size);
    stringToUTF8(location.host, out, size);
    return out;
});

// The page fetches the culture's word lists into the resource folder, showing their
// progress on its loader, then calls quillrun_start.
EM_JS(void, FetchWordLists, (const char* culture, const char* folder), {
    Module["quillrunFetchWords"](UTF8ToString(culture), UTF8ToString(folder));
});

EM_JS(void, PageShowsGame, (), {
    if (Module["quillrunStarted"])
        Module["quillrunStarted"]();
});

EM_JS(void, PageRunEnded, (int code), {
    if (Module["quillrunEnded"])
        Module["quillrunEnded"](code);
});

// The house stand-ins, as the desktop has them, drawn in the canvas; notifications are
// kept (and shown) only while the page is open.
void UseBrowserServices() {
    UseHouseServices();
    platform::NotificationService::Set(std::make_shared<platform::MemoryNotificationService>());
}

struct Page {
    CommandLineOptions options;
    std::unique_ptr<engine::InstanceLock> lock;
    std::unique_ptr<engine::SdlHost> host;
    std::unique_ptr<GameRun> run;
    bool ended = false;
};

Page& ThePage() {
    static Page page;
    return page;
}

void Frame(void*) {
    Page& page = ThePage();
    if (page.ended || !page.run)
        return;
    if (page.run->Frame())
        return;
    page.ended = true;
    const int code = page.run->Finish();
    engine::PrefsStore::Save();
    emscripten_cancel_main_loop();
    PageRunEnded(code);
}

}  // namespace
}  // namespace quillrun

// Called by the page once the word lists are in place.
extern "C" EMSCRIPTEN_KEEPALIVE void quillrun_start() {
    using namespace quillrun;
    Page& page = ThePage();
    if (page.run)
        return;
    engine::SdlHost::Options window;
    window.window.title = engine::Product::Current().name;
    page.host = engine::SdlHost::Create(window);
    if (!page.host) {
        engine::Log::Errorf("Application: the page's canvas cannot be drawn on");
        return;
    }
    page.run = std::make_unique<GameRun>(
        page.host->GetEngine(), page.host->GetScreen(), page.options, 0,
        [&page] { return page.host->Step(); }, [&page] { return page.host->Stats().Line(); });
    PageShowsGame();
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, 0);
}

// What the page's tests read (the address hooks' counterpart): the card on offer and the
// rows in CSS pixels of the page, the store's entries, and the frame times so far.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillrun_probe() {
    static std::string text;
    auto& page = quillrun::ThePage();
    nlohmann::json out;
    if (page.host) {
        auto& window = page.host->Window();
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window.Sdl(), &ww, &wh);
        SDL_GetRendererOutputSize(window.GetRenderer().Sdl(), &ow, &oh);
        const auto canvas = engine::Canvas::kReferenceSize;
        const engine::Rect viewport = window.GetRenderer().Viewport(canvas.x, canvas.y);
        const float scale = viewport.w / canvas.x;
        // The inverse of the window's pointer mapping (canvas units grow upwards).
        auto css = [&](engine::Vec2 at) {
            return nlohmann::json::array({(at.x * scale + viewport.x) * static_cast<float>(ww) / static_cast<float>(ow),
                                          ((canvas.y - at.y) * scale + viewport.y) * static_cast<float>(wh) /
                                              static_cast<float>(oh)});
        };
        if (auto* card = quillrun::LetterSpawn::CurrentLetter.Get())
            out["card"] = css(card->transform().WorldPosition());
        out["rows"] = nlohmann::json::array();
        for (auto* row : quillrun::WordList::Rows()) {
            auto* slot = row->NextSlot();
            const auto rect = row->gameObject().transform().WorldRect();
            out["rows"].push_back({{"next", css(slot ? slot->transform().WorldPosition()
                                                     : engine::Vec2{rect.x + rect.w / 2, rect.y + rect.h / 2})},
                                   {"letters", row->GetLetters().size()}});
        }
        auto centre = [&](const engine::GameObject& object) {
            const auto rect = object.transform().WorldRect();
            return css({rect.x + rect.w / 2, rect.y + rect.h / 2});
        };
        out["items"] = nlohmann::json::array();
        for (auto* item : engine::World::Current().FindObjectsOfType<quillrun::StoreItem>())
            out["items"].push_back(centre(item->gameObject()));
        if (auto* dialog = engine::World::Current().FindObjectOfType<platform::PurchaseConfirmDialog>()) {
            if (auto* confirm = dialog->ConfirmButton.Get())
                out["confirm"] = centre(confirm->gameObject());
        }
        out["frames"] = page.host->Stats().Line();
    }
    out["store"] = nlohmann::json::object();
    for (const auto& entry : engine::PrefsStore::Entries())
        std::visit([&](const auto& value) { out["store"][entry.key] = value; }, entry.value);
    text = out.dump();
    return text.c_str();
}

// Frame times of the page so far, for the page's measurements.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillrun_frame_stats() {
    static std::string line;
    auto& page = quillrun::ThePage();
    line = page.host ? page.host->Stats().Line() : std::string();
    return line.c_str();
}

// The culture's plural categories and the one each count takes, as the texts choose their
// forms in the page: {"categories": [...], "forms": {"0": "one", ...}}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillrun_plurals(const char* culture, const char* counts) {
    static std::string text;
    nlohmann::json out;
    out["categories"] = engine::Cultures::PluralCategories(culture);
    out["forms"] = nlohmann::json::object();
    std::istringstream list(counts);
    for (long long count = 0; list >> count;)
        out["forms"][std::to_string(count)] = engine::Cultures::PluralCategory(count, culture);
    text = out.dump();
    return text.c_str();
}

int main() {
    using namespace quillrun;
    Page& page = ThePage();
    std::vector<std::string> arguments;
    std::istringstream lines(Take(PageArguments()));
    for (std::string line; std::getline(lines, line);)
        arguments.push_back(line);
    auto options = ParseCommandLine(arguments);
    if (!options) {
        std::fprintf(stderr, "quillrun: %s\n", options.Error().c_str());
        return 2;
    }
    page.options = options.Value();
    engine::Product::Set(QuillrunProduct());
    const std::filesystem::path dataDir = engine::BrowserDevice::kDataDirectory;
    page.lock = std::make_unique<engine::InstanceLock>(dataDir);
    if (!page.lock->Held()) {
        std::printf("quillrun: %s\n", page.lock->Problem().c_str());
        return 1;
    }
    if (!page.options.link.empty())
        engine::DeepLinks::SetLaunchLink(page.options.link);
    if (auto settings = LoadDeploymentSettings(kSettingsFile)) {
        // The page talks to the server that served it, whatever host the settings name.
        const std::string host = Take(PageHost());
        settings.settings->api_host = settings.settings->static_host = settings.settings->origin_host = host;
        Deployment::Set(std::move(*settings.settings));
    } else {
        engine::Log::Warningf("Application: deployment settings not loaded, playing offline: {}", settings.error);
    }
    InstallEngineDictionaryHost();
    LocalizationManager::SetLanguageOverride(page.options.language);
    engine::Device::Set(std::make_unique<engine::BrowserDevice>(dataDir));
    engine::PrefsStore::Open((dataDir / "prefs.db").string());
    TextSize::Apply(page.options.textSize);
    engine::Audio::Open("");
    UseBrowserServices();
    const std::string culture = Words::GetSupportedCulture(LocalizationManager::GetSystemIsoLanguage(true));
    FetchWordLists(culture.c_str(), kWordListFolder);
    return 0;
}
