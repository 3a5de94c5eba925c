#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/GameLevel.hpp"
#include "catalogue/StageLevels.hpp"
#include "engine/core/Result.hpp"

namespace quillrun {

// The level catalogue of the run: the stages of one document and the flattened list
// of playable levels, position i holding the level whose Index is i.
class LevelCatalogue {
public:
    // The text resource of the catalogue shipped with the game.
    static constexpr std::string_view kShippedResource = "levels";
    // Bounds that keep a bad download from building an unplayable board.
    static constexpr int kMinLetterCount = 3;
    static constexpr int kMaxLetterCount = 10;
    static constexpr int kMaxLineCount = 10;
    static constexpr int kMaxCardsPerLevel = 1000;

    // Reads a catalogue document and checks that it can be played: a non-empty array
    // of stages, none without levels, unique non-empty ids, every Index equal to its
    // position, board sizes and card counts within the bounds above. A failure is
    // logged ("Catalogue: <source>: ...") and returned; the caller then falls back to
    // the shipped catalogue.
    static engine::Result<std::vector<StageLevels>> Parse(std::string_view text,
                                                          std::string_view source = "levels");
    // Every reason a read catalogue cannot be played, one line each; empty when it can.
    static std::vector<std::string> Faults(const std::vector<StageLevels>& stages);
    // The same read and check without a log line (a download the caller reports itself).
    static engine::Result<std::vector<StageLevels>> Read(std::string_view text);
    // The shipped catalogue, read and checked as above.
    static engine::Result<std::vector<StageLevels>> LoadShipped();
    // The catalogue of a cached or downloaded text, or the shipped one when that text is
    // empty or unreadable (logged). Fails only when the shipped one fails too.
    static engine::Result<std::vector<StageLevels>> ParseOrShipped(std::string_view text,
                                                                   std::string_view source = "cache");

    // Takes the stages for the run and makes one GameLevel per level (reading each
    // level's stored progress). Replaces a catalogue built before.
    static void Build(std::vector<StageLevels> stages);
    static bool IsBuilt() { return !Levels().empty(); }

    static const std::vector<StageLevels>& Stages();
    static const std::vector<std::unique_ptr<GameLevel>>& Levels();
    // The level at this position, or null outside the list.
    static GameLevel* GetLevel(int index);

    // Forgets the catalogue (tests start from a clean game).
    static void Reset();
};

}  // namespace quillrun
