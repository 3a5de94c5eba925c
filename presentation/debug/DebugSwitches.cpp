/*
 * Turns the run's NAME=VALUE texts into a DebugSwitches and copies it onto the debug service.
 * Parse takes the texts in order and stops at the first bad one, returning its reason in place of
 * the switches, so a caller never gets a half-read set. An optional left empty means that the
 * switch was not given, which lets ApplyTo keep the layout's value and Empty tell whether anything
 * was set.
 */
#include "presentation/debug/DebugSwitches.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "presentation/debug/DebugService.hpp"

namespace quillrun {

namespace {

// Used in both directions. A kind without a row here gets an empty name and cannot be parsed, so a
// new CardType needs a row and a larger array size.
constexpr std::array<std::pair<CardType, std::string_view>, 8> kCardTypeNames{{
    {CardType::REGULAR, "REGULAR"},
    {CardType::DOUBLE, "DOUBLE"},
    {CardType::TRIPLE, "TRIPLE"},
    {CardType::MORE_CARDS, "MORE_CARDS"},
    {CardType::MYSTERY, "MYSTERY"},
    {CardType::WILDCARD, "WILDCARD"},
    {CardType::BOMB, "BOMB"},
    {CardType::TRASH, "TRASH"},
}};

// Only the text of the unknown-switch message; the names accepted are those compared in Parse, so
// keep the two in step.
constexpr std::string_view kSwitchNames =
    "EnableOriven, AllowEnterTournament, OrivenWaitingTime, FreezeScore, InfiniteCards, ModifierBlackList";

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // toupper is undefined for negative values other than EOF, hence the casts to
               // unsigned char.
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// Exact lower case only: "True" and "1" are rejected, unlike card names, which ignore case.
std::optional<bool> ParseFlag(std::string_view text) {
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return std::nullopt;
}

std::optional<int> ParseMilliseconds(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one non-negative int: "100" passes, "100ms" ends early, "-5" is
    // negative, and a number too large for int sets error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

}  // namespace

std::string_view CardTypeName(CardType type) {
    for (const auto& [value, name] : kCardTypeNames) {
        if (value == type)
            return name;
    }
    return {};
}

std::optional<CardType> CardTypeFromName(std::string_view name) {
    for (const auto& [value, known] : kCardTypeNames) {
        if (SameIgnoringCase(known, name))
            return value;
    }
    return std::nullopt;
}

engine::Result<DebugSwitches> DebugSwitches::Parse(const std::vector<std::string>& assignments) {
    using R = engine::Result<DebugSwitches>;
    DebugSwitches switches;
    for (const std::string& assignment : assignments) {
        auto fail = [&assignment](const std::string& why) {
            return R::Fail("--debug " + assignment + ": " + why);
        };
        const auto equals = assignment.find('=');
        // An index of 0 means an empty name. An empty value passes here and is left to the
        // switch's own check.
        if (equals == std::string::npos || equals == 0)
            return fail("expected NAME=VALUE");
        const std::string_view name = std::string_view(assignment).substr(0, equals);
        const std::string_view value = std::string_view(assignment).substr(equals + 1);
        // Gives the failure, or nullopt on success; the branches keep it in error so that one test
        // after the chain returns it.
        auto flag = [&](std::optional<bool>& out) -> std::optional<R> {
            auto parsed = ParseFlag(value);
            if (!parsed)
                return fail(std::string(name) + " is true or false");
            out = parsed;
            return std::nullopt;
        };
        std::optional<R> error;
        if (name == "EnableOriven") {
            error = flag(switches.EnableOriven);
        } else if (name == "AllowEnterTournament") {
            error = flag(switches.AllowEnterTournament);
        } else if (name == "FreezeScore") {
            error = flag(switches.FreezeScore);
        } else if (name == "InfiniteCards") {
            error = flag(switches.InfiniteCards);
        } else if (name == "OrivenWaitingTime") {
            auto parsed = ParseMilliseconds(value);
            if (!parsed)
                return fail("OrivenWaitingTime is a number of milliseconds");
            switches.OrivenWaitingTime = parsed;
        } else if (name == "ModifierBlackList") {
            std::vector<CardType> kinds;
            size_t start = 0;
            // "BOMB,TRASH" yields BOMB with the comma at 4, then TRASH from 5 to the end at 10;
            // start becomes 11 and the loop stops. An empty value gives an empty list, which still
            // replaces the layout's. A trailing comma is accepted, but an empty item before a
            // comma is an unknown kind.
            while (start < value.size()) {
                // find returns npos for the last item, and min turns that into the end of the
                // text.
                size_t comma = std::min(value.find(',', start), value.size());
                std::string_view item = value.substr(start, comma - start);
                auto kind = CardTypeFromName(item);
                if (!kind)
                    return fail("unknown card kind \"" + std::string(item) + "\"");
                if (std::find(kinds.begin(), kinds.end(), *kind) == kinds.end())
                    kinds.push_back(*kind);
                start = comma + 1;
            }
            switches.ModifierBlackList = std::move(kinds);
        } else {
            return fail("unknown switch (known: " + std::string(kSwitchNames) + ")");
        }
        if (error)
            return std::move(*error);
    }
    return switches;
}

void DebugSwitches::ApplyTo(DebugService& service) const {
    if (EnableOriven)
        service.EnableOriven = *EnableOriven;
    if (AllowEnterTournament)
        service.AllowEnterTournament = *AllowEnterTournament;
    if (OrivenWaitingTime)
        service.OrivenWaitingTime = *OrivenWaitingTime;
    if (FreezeScore)
        service.FreezeScore = *FreezeScore;
    if (InfiniteCards)
        service.InfiniteCards = *InfiniteCards;
    if (ModifierBlackList)
        service.ModifierBlackList = *ModifierBlackList;
}

bool DebugSwitches::Empty() const {
    // Tests the optionals, not their contents: a switch given as false, or an empty black list,
    // still counts as set.
    return !EnableOriven && !AllowEnterTournament && !OrivenWaitingTime && !FreezeScore && !InfiniteCards &&
           !ModifierBlackList;
}

}  // namespace quillrun
