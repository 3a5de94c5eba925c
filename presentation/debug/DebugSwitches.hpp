#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/types/GameTypes.hpp"
#include "engine/core/Result.hpp"

namespace quillrun {

class DebugService;

// The debug service's switches set for one run ("--debug NAME=VALUE"); each one given
// replaces the layout's value, the others keep it.
struct DebugSwitches {
    std::optional<bool> EnableOriven;
    std::optional<bool> AllowEnterTournament;
    std::optional<int> OrivenWaitingTime;
    std::optional<bool> FreezeScore;
    std::optional<bool> InfiniteCards;
    std::optional<std::vector<CardType>> ModifierBlackList;

    // "EnableOriven=true", "OrivenWaitingTime=100", "ModifierBlackList=BOMB,TRASH", in order
    // (a later one wins); an unknown name or a bad value fails with a one-line reason.
    static engine::Result<DebugSwitches> Parse(const std::vector<std::string>& assignments);
    void ApplyTo(DebugService& service) const;
    bool Empty() const;
};

// "BOMB" for CardType::BOMB.
std::string_view CardTypeName(CardType type);
// The kind by its name, without regard to case.
std::optional<CardType> CardTypeFromName(std::string_view name);

}  // namespace quillrun
