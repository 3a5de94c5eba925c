/*
 * Turns a catalogue document into the stages and playable levels of the run. Text goes through the
 * JSON binder and then Faults, whose first finding becomes the error; ParseOrShipped falls back to
 * the shipped resource when the given text fails. Build then moves the accepted stages into one
 * process-wide state and makes a GameLevel for each descriptor in document order. Build itself
 * checks nothing, and GetLevel finds a level by its Index only because Faults demands that Index
 * equal position.
 */
#include "catalogue/LevelCatalogue.hpp"

#include <fmt/format.h>

#include <optional>
#include <set>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/json/JsonBinder.hpp"

namespace quillrun {

namespace {

// The levels hold pointers into the stages, which sets the order of everything done here. Members
// are destroyed in reverse order of declaration, so declaring stages first makes the levels go
// before what they point to.
struct CatalogueState {
    std::vector<StageLevels> stages;
    // Held by pointer, so a GameLevel keeps its address while the vector grows.
    std::vector<std::unique_ptr<GameLevel>> levels;
};

// Created at the first call and shared by all the static methods that build, read or reset the
// catalogue.
CatalogueState& State() {
    static CatalogueState state;
    return state;
}

// A check that the level's board and deck can be dealt; every fault of the level is told.
void CheckLevel(const LevelDescriptor& level, const std::string& where, std::vector<std::string>& faults) {
    // Both limits are allowed values: 3 and 10 letters pass, 2 and 11 are faults.
    if (level.LetterCount < LevelCatalogue::kMinLetterCount ||
        level.LetterCount > LevelCatalogue::kMaxLetterCount) {
        faults.push_back(fmt::format("{}.LetterCount: {} outside {}..{}", where, level.LetterCount,
                                     LevelCatalogue::kMinLetterCount, LevelCatalogue::kMaxLetterCount));
    }
    if (level.LineCount < 1 || level.LineCount > LevelCatalogue::kMaxLineCount) {
        faults.push_back(fmt::format("{}.LineCount: {} outside 1..{}", where, level.LineCount,
                                     LevelCatalogue::kMaxLineCount));
    }
    const LevelModifiers& m = level.Modifiers;
    // All nine modifiers count towards the limit, including DoubleWord, EvenMoreCards and
    // Wildcard, which deal nothing.
    const int counts[] = {level.CardCount, m.Bomb,    m.Double, m.DoubleWord, m.EvenMoreCards,
                          m.MoreCards,     m.Mystery, m.Triple, m.Wildcard,   m.Trash};
    // Wider than int because ten large counts from a document could overflow an int sum.
    long long total = 0;
    bool negative = false;
    for (int count : counts) {
        negative = negative || count < 0;
        total += count;
    }
    // With a negative count the total means little, as it could hide an excess elsewhere, so only
    // the sign is reported. Otherwise 990 cards, 5 Bomb and 5 Trash make 1000 and pass; one more
    // card is a fault.
    if (negative) {
        faults.push_back(fmt::format("{}: negative card count", where));
    } else if (total > LevelCatalogue::kMaxCardsPerLevel) {
        faults.push_back(
            fmt::format("{}: {} cards, more than {}", where, total, LevelCatalogue::kMaxCardsPerLevel));
    }
    if (level.TargetScore < 0 || level.CoinReward < 0) {
        faults.push_back(fmt::format("{}: negative target or reward", where));
    }
}

}  // namespace

std::vector<std::string> LevelCatalogue::Faults(const std::vector<StageLevels>& stages) {
    std::vector<std::string> faults;
    // An empty document has nothing further to check, so this is the one early return.
    if (stages.empty()) {
        faults.push_back("no stages");
        return faults;
    }
    std::set<std::string> stageIds;
    std::set<std::string> levelIds;
    // Runs on across stages and is not reset: if the first stage has 3 levels, the first level of
    // the second must have Index 3.
    int position = 0;
    for (std::size_t s = 0; s < stages.size(); ++s) {
        const StageLevels& stage = stages[s];
        // insert reports false in .second for an id already seen. The empty test comes first, so
        // an empty id is a fault each time and never enters the set.
        if (stage.Id.empty() || !stageIds.insert(stage.Id).second) {
            faults.push_back(fmt::format("[{}].Id: empty or repeated stage id \"{}\"", s, stage.Id));
        }
        if (stage.Levels.empty()) {
            faults.push_back(fmt::format("[{}].Levels: stage {} has no levels", s, stage.Id));
        }
        if (stage.FreeCoinCount < 0) {
            faults.push_back(fmt::format("[{}].FreeCoinCount: negative", s));
        }
        for (std::size_t l = 0; l < stage.Levels.size(); ++l, ++position) {
            const LevelDescriptor& level = stage.Levels[l];
            auto where = fmt::format("[{}].Levels[{}]", s, l);
            // The set spans all stages, since the Id is the storage key: two levels sharing one
            // would read and overwrite the same progress record.
            if (level.Id.empty() || !levelIds.insert(level.Id).second) {
                faults.push_back(fmt::format("{}.Id: empty or repeated level id \"{}\"", where, level.Id));
            }
            // CanUnlock looks up Index - 1 as a list position, so a gap or a swap would make it
            // judge the wrong level.
            if (level.Index != position) {
                faults.push_back(fmt::format("{}.Index: {} where the level's position is {}", where,
                                             level.Index, position));
            }
            CheckLevel(level, where, faults);
        }
    }
    return faults;
}

namespace {

// Why the document cannot be played, or nothing when it can.
std::optional<std::string> Check(const std::vector<StageLevels>& stages) {
    auto faults = LevelCatalogue::Faults(stages);
    if (faults.empty())
        return std::nullopt;
    // Faults are collected in document order, so the error names the earliest one found.
    return faults.front();
}

}  // namespace

engine::Result<std::vector<StageLevels>> LevelCatalogue::Read(std::string_view text) {
    auto result = engine::JsonBinder::Read<std::vector<StageLevels>>(text, engine::JsonNames::IgnoreCase);
    if (!result.Ok())
        return result;
    // The parsed value is dropped when a check fails, so an Ok result has passed both the JSON
    // reading and Faults.
    if (auto problem = Check(result.Value()))
        return engine::Result<std::vector<StageLevels>>::Fail(*problem);
    return result;
}

engine::Result<std::vector<StageLevels>> LevelCatalogue::Parse(std::string_view text,
                                                               std::string_view source) {
    auto result = engine::JsonBinder::Read<std::vector<StageLevels>>(text, engine::JsonNames::IgnoreCase);
    if (!result.Ok()) {
        engine::Log::Errorf("Catalogue: {}: {}", source, result.Error());
        return result;
    }
    // Reached only after the JSON was read; a syntax error has already been logged and returned
    // above, so a failure gives one log line.
    if (auto problem = Check(result.Value())) {
        engine::Log::Errorf("Catalogue: {}: {}", source, *problem);
        return engine::Result<std::vector<StageLevels>>::Fail(*problem);
    }
    return result;
}

engine::Result<std::vector<StageLevels>> LevelCatalogue::LoadShipped() {
    auto text = engine::Resources::LoadText(kShippedResource);
    if (!text) {
        engine::Log::Errorf("Catalogue: the shipped resource \"{}\" is missing", kShippedResource);
        return engine::Result<std::vector<StageLevels>>::Fail("the shipped catalogue is missing");
    }
    // The resource name also serves as the source in the log. The shipped text passes the same
    // checks as a download and can fail them.
    return Parse(*text, kShippedResource);
}

engine::Result<std::vector<StageLevels>> LevelCatalogue::ParseOrShipped(std::string_view text,
                                                                        std::string_view source) {
    // An empty text goes straight to the shipped catalogue without a log line. For any other
    // failing text Parse logs the reason, and the line below adds that the fallback was taken.
    if (!text.empty()) {
        auto parsed = Parse(text, source);
        if (parsed.Ok()) {
            return parsed;
        }
        engine::Log::Errorf("Catalogue: {} unreadable; using the shipped catalogue", source);
    }
    return LoadShipped();
}

void LevelCatalogue::Build(std::vector<StageLevels> stages) {
    auto& state = State();
    // Levels point into the stages: drop them first, and never touch the stages
    // vector again until the next Build, so those references stay valid.
    state.levels.clear();
    state.stages = std::move(stages);
    // Walks the stored stages, not the moved-from parameter, and by reference: each GameLevel
    // keeps the addresses it is given, so a loop copy would leave it dangling.
    for (const StageLevels& stage : state.stages) {
        for (const LevelDescriptor& level : stage.Levels) {
            state.levels.push_back(std::make_unique<GameLevel>(level, stage));
        }
    }
}

const std::vector<StageLevels>& LevelCatalogue::Stages() {
    return State().stages;
}

const std::vector<std::unique_ptr<GameLevel>>& LevelCatalogue::Levels() {
    return State().levels;
}

// The pointer stays owned by the catalogue and is valid until the next Build or Reset.
GameLevel* LevelCatalogue::GetLevel(int index) {
    auto& levels = State().levels;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= levels.size()) {
        return nullptr;
    }
    return levels[static_cast<std::size_t>(index)].get();
}

void LevelCatalogue::Reset() {
    auto& state = State();
    // Levels go first here too, so none is left pointing at a freed stage.
    state.levels.clear();
    state.stages.clear();
}

}  // namespace quillrun
