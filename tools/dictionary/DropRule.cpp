/*
 * Maps drop rules to their text names and back; the reverse lookup tries DropRuleName on each
 * entry of kDropRules, so every name is spelled once and a rule absent from that array cannot be
 * found by name.
 */
#include "tools/dictionary/DropRule.hpp"

namespace quillrun::tools {

std::string_view DropRuleName(DropRule rule) {
    switch (rule) {
        case DropRule::Abbreviation:
            return "abbreviation";
        case DropRule::Symbol:
            return "symbol";
        case DropRule::Numeral:
            return "numeral";
        case DropRule::ProperNoun:
            return "proper-noun";
        case DropRule::Offensive:
            return "offensive";
    }
    return "";
}

std::optional<DropRule> DropRuleNamed(std::string_view name) {
    for (DropRule rule : kDropRules) {
        if (DropRuleName(rule) == name)
            return rule;
    }
    return std::nullopt;
}

}  // namespace quillrun::tools
