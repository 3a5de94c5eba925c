#include "catalogue/GameConfiguration.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "catalogue/LevelCatalogue.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/device/Device.hpp"
#include "engine/task/Awaitables.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

engine::Event<GameLevel&>& GameConfiguration::LevelSelected() {
    static engine::Event<GameLevel&> event;
    return event;
}

GameLevel* GameConfiguration::GetLastUnlockedLevel() {
    const auto& levels = LevelCatalogue::Levels();
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        if ((*it)->Unlocked)
            return it->get();
    }
    return levels.empty() ? nullptr : levels.front().get();
}

GameLevel* GameConfiguration::GetNextLevel(const GameLevel& level) {
    return LevelCatalogue::GetLevel(level.LevelIndex() + 1);
}

std::optional<std::string> GameConfiguration::ReadCatalogueText(std::string& source) {
    auto cache = engine::Device::Current().DataDirectory() / kCacheFile;
    std::error_code ec;
    if (std::filesystem::exists(cache, ec) && !std::filesystem::is_regular_file(cache, ec)) {
        engine::Log::Errorf("Catalogue: the cached catalogue {} is not a file; using the shipped one",
                            cache.string());
    } else if (std::ifstream in(cache, std::ios::binary); in) {
        // A read error is the shipped catalogue's cue, never a failure of the start-up.
        std::string text;
        char buffer[65536];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            text.append(buffer, static_cast<size_t>(in.gcount()));
        if (in.bad()) {
            engine::Log::Errorf("Catalogue: cannot read the cached catalogue {}; using the shipped one",
                                cache.string());
        } else if (!text.empty()) {
            source = cache.string();
            return text;
        }
    }
    source = std::string(LevelCatalogue::kShippedResource);
    return engine::Resources::LoadText(LevelCatalogue::kShippedResource);
}

engine::Task<void> GameConfiguration::Initialize() {
    std::string source;
    auto text = ReadCatalogueText(source);
    auto stages = text ? LevelCatalogue::Parse(*text, source)
                       : engine::Result<std::vector<StageLevels>>::Fail("no catalogue text");
    if (!stages && source != LevelCatalogue::kShippedResource) {
        engine::Log::Errorf("GameConfiguration: cached catalogue unusable, using the shipped one");
        stages = LevelCatalogue::LoadShipped();
    }
    if (!stages)
        throw std::runtime_error("GameConfiguration: no playable level catalogue: " + stages.Error());
    LevelCatalogue::Build(std::move(stages.Value()));

    // Reading the largest word graph takes tens of milliseconds: off the main thread, so the
    // loader keeps turning. Nothing reads the lists before this completes.
    auto loadWords = [culture = LocalizationManager::GetSystemIsoLanguage(true)] {
        return Words::Init(culture);
    };
    if (!co_await engine::OnWorker(std::move(loadWords))) {
        throw std::runtime_error("GameConfiguration: the dictionary could not be loaded");
    }
    if (auto* level = GetLastUnlockedLevel())
        LevelSelected().Invoke(*level);
    engine::Log::Debugf("GameConfiguration: {} levels, dictionary of {} words",
                        LevelCatalogue::Levels().size(), Words::WordsArray().size());
}

}  // namespace quillrun
