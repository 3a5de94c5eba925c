/*
 * Compares the affix expander with the hunspell program on installed dictionaries. For each
 * dictionary it reads the affix rules, expands a sample of the entries into forms, writes the
 * forms to a file and pipes that through hunspell, which must reject none. It looks for forms that
 * should not exist; forms the expander fails to make go unnoticed here.
 */
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cstdio>
#include <fstream>

#include "tests/support/TestSupport.hpp"
#include "tools/dictionary/AffixExpander.hpp"
#include "tools/dictionary/Utf.hpp"

namespace quillrun::testing {
namespace {

// Every form the expander makes from a sample of each real dictionary must be one that
// hunspell itself accepts.
class HunspellAgreementTest : public ::testing::TestWithParam<std::string> {};

// Decodes first, since the check is on whole code points and not on UTF-8 bytes. A form with a
// hyphen or an apostrophe fails it and is left out of the comparison.
bool Letters(std::string_view form) {
    const auto text = tools::Utf::Decode(form);
    return std::all_of(text.begin(), text.end(),
                       [](char32_t c) { return u_isalpha(static_cast<UChar32>(c)); });
}

TEST_P(HunspellAgreementTest, SampledFormsAreAcceptedByHunspell) {
    const std::string base = "/usr/share/hunspell/" + GetParam();
    std::string error;
    auto rules = tools::AffixRules::Read(base + ".aff", error);
    ASSERT_TRUE(rules) << error;

    std::ifstream dic(base + ".dic");
    ASSERT_TRUE(dic) << "scripts/setup.sh installs the hunspell dictionaries";
    std::vector<std::string> lines;
    for (std::string line; std::getline(dic, line);)
        lines.push_back(line);
    // Takes about 400 entries whatever the size of the dictionary: 100000 lines give a step of
    // 250. The minimum of 1 keeps the loop below moving when there are fewer than 400 lines.
    const size_t step = std::max<size_t>(1, lines.size() / 400);

    tools::AffixExpander expander(*rules);
    std::vector<std::string> forms;
    std::string stem, flags;
    // Starts at 1 because the first line of a .dic file holds the entry count.
    for (size_t i = 1; i < lines.size(); i += step) {
        if (!tools::AffixExpander::SplitLine(lines[i], stem, flags))
            continue;
        const auto parsed = rules->ParseFlags(flags);
        // Entries marked as forbidden are in the dictionary to be rejected, so expanding them
        // would cause false failures. A zero flag means the rules define no such mark. The binary
        // search relies on ParseFlags returning sorted flags.
        if (rules->forbiddenWord && std::binary_search(parsed.begin(), parsed.end(), rules->forbiddenWord))
            continue;
        expander.ExpandEntry(rules->ToDictionarySpelling(tools::Utf::Decode(stem)), parsed,
                             [&](const std::u32string& form) {
                                 auto utf8 = tools::Utf::Encode(rules->ToOutputSpelling(form));
                                 if (Letters(utf8))
                                     forms.push_back(std::move(utf8));
                             });
    }
    // Keeps the test from passing on an almost empty sample.
    ASSERT_GT(forms.size(), 300u);

    testsupport::TempDir dir;
    std::string text;
    for (const auto& form : forms)
        text += form + "\n";
    testsupport::WriteFile(dir.File("forms.txt"), text);
    // With -l hunspell prints only the words it does not accept, so empty output means full
    // agreement.
    const std::string command = "hunspell -i UTF-8 -d " + base + " -l < " + dir.File("forms.txt");
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string rejected;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe))
        rejected.append(buffer, n);
    // The exit status matters as well: a hunspell that failed to start would also print nothing.
    ASSERT_EQ(pclose(pipe), 0) << command;
    EXPECT_EQ(rejected, "") << forms.size() << " forms checked";
}

INSTANTIATE_TEST_SUITE_P(Dictionaries, HunspellAgreementTest,
                         ::testing::Values("de_DE", "en_GB", "en_US", "fr", "it_IT", "pt_BR"));

}  // namespace
}  // namespace quillrun::testing
