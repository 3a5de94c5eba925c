#pragma once

#include <optional>
#include <string_view>

namespace quillrun::tools {

// Why the compiler leaves a word out of a list; each has a section of the removal report.
enum class DropRule { Abbreviation, Symbol, Numeral, ProperNoun, Offensive };

inline constexpr DropRule kDropRules[] = {DropRule::Abbreviation, DropRule::Symbol, DropRule::Numeral,
                                          DropRule::ProperNoun, DropRule::Offensive};

// The rule's name in reports and rule files: abbreviation, symbol, numeral, proper-noun, offensive.
std::string_view DropRuleName(DropRule rule);
std::optional<DropRule> DropRuleNamed(std::string_view name);

}  // namespace quillrun::tools
