/*
 * Runs the level tool's command function inside the test process, captures what it prints in
 * memory, and judges it by exit status, line counts and phrases. A table of small hand-written
 * catalogues goes through the check command, a list of malformed argument sets must be turned
 * away, and the last test generates stages, checks the file written and then reads the report
 * beside it. The statuses expected are 0 for success, 1 for a catalogue that has faults or cannot
 * be opened, and 2 for misuse.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/TestSupport.hpp"
#include "tools/levels/LevelsCommand.hpp"

namespace quillrun::levels {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The streams must be closed before their text is read: open_memstream settles the buffer pointer
// and size only on a flush or close. Outcome copies both texts into strings, so the buffers, which
// belong to the caller, can be freed right after.
Outcome RunTool(const std::vector<std::string>& arguments) {
    char* outText = nullptr;
    char* errText = nullptr;
    size_t outSize = 0, errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    const int status = RunLevelsCommand(arguments, out, err);
    std::fclose(out);
    std::fclose(err);
    Outcome outcome{status, outText, errText};
    std::free(outText);
    std::free(errText);
    return outcome;
}

// Counts newline characters, so a last line that lacks one is not counted: "a\nb" gives 1.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The temporary stream closes at the end of the statement, so the file is complete before the tool
// opens it.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

constexpr const char* kLevel =
    R"({"Id": "L1", "Index": 0, "LetterCount": 5, "LineCount": 3, "CardCount": 30, "TargetScore": 700})";

// With faults at 0 the document must pass and mentions is not looked at; otherwise faults is the
// exact number of error lines.
struct CheckCase {
    const char* what;
    std::string document;
    int faults;
    const char* mentions;
};

class CheckCatalogue : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckCatalogue, TellsEachFaultOnALine) {
    testsupport::TempDir dir;
    Write(dir.File("levels.json"), GetParam().document);
    const auto outcome = RunTool({"check", dir.File("levels.json")});
    if (GetParam().faults == 0) {
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        // The counts are those of the one passing case, so a second passing case would need one
        // stage and one level too.
        EXPECT_NE(outcome.out.find("ok, 1 stages, 1 levels"), std::string::npos) << outcome.out;
        EXPECT_EQ(outcome.err, "");
        return;
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(Lines(outcome.err), GetParam().faults) << outcome.err;
    EXPECT_NE(outcome.err.find(GetParam().mentions), std::string::npos) << outcome.err;
}

// The three faults are the index 3 on the first level, its letter count of 2, and the stage id S1
// used twice. The second level's index 1 is right for its place and adds none.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckCatalogue,
    ::testing::Values(
        CheckCase{"good", std::string(R"([{"Id": "S1", "Levels": [)") + kLevel + "]}]", 0, ""},
        CheckCase{"not json", "[{", 1, "levels.json"}, CheckCase{"no stages", "[]", 1, "no stages"},
        // Three faults in one file: all are told, not only the first.
        CheckCase{
            "three faults",
            R"([{"Id": "S1", "Levels": [{"Id": "L1", "Index": 3, "LetterCount": 2, "LineCount": 3, "CardCount": 30}]},
                      {"Id": "S1", "Levels": [{"Id": "L2", "Index": 1, "LetterCount": 5, "LineCount": 3, "CardCount": 30}]}])",
            3, "repeated stage id"},
        CheckCase{"empty stage", R"([{"Id": "S1", "Levels": []}])", 1, "has no levels"},
        CheckCase{
            "negative cards",
            R"([{"Id": "S1", "Levels": [{"Id": "L1", "Index": 0, "LetterCount": 5, "LineCount": 3, "CardCount": -4}]}])",
            1, "negative card count"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a case name, so "not json"
        // becomes "not_json".
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(LevelsCommand, MisuseExitsWithTwoAndALine) {
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{},
                                               {"frobnicate"},
                                               {"check"},
                                               {"generate", "--from", "110"},
                                               {"generate", "--from", "x", "--count", "10", "--culture",
                                                "en-GB", "--seed", "1", "--out", "/tmp/x"},
                                               {"generate", "--from", "110", "--count", "10", "--culture",
                                                "en-GB", "--seed", "1", "--out", "/tmp/x", "--bogus", "1"}}) {
        const auto outcome = RunTool(arguments);
        EXPECT_EQ(outcome.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_GE(Lines(outcome.err), 1);
        // Position 0 means that the error text starts with the tool's name.
        EXPECT_EQ(outcome.err.find("quillrun-levels: "), 0u) << outcome.err;
    }
    const auto help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("generate"), std::string::npos);
    EXPECT_NE(help.out.find("check"), std::string::npos);
    // The arguments are well formed here, so a file that cannot be opened counts as a failed
    // check, not as misuse.
    const auto missing = RunTool({"check", "/nonexistent/levels.json"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(Lines(missing.err), 1) << missing.err;
}

// The whole road on the real rules and words: new stages after the shipped catalogue pass the
// game's check, and on decks their targets were not set on the careful player wins each stage
// within five points of the plan.
TEST(LevelsCommand, GeneratedStagesPassTheCheckAndMeetThePlan) {
    testsupport::TempDir dir;
    const std::string out = dir.File("levels.json");
    const auto generated =
        RunTool({"generate", "--from", "110", "--count", "20", "--culture", "en-GB", "--seed", "5", "--games",
                 "60", "--out", out, "--names", QUILLRUN_STAGE_NAMES});
    ASSERT_EQ(generated.status, 0) << generated.err;
    const auto checked = RunTool({"check", out});
    EXPECT_EQ(checked.status, 0) << checked.err;
    // 110 kept levels and 20 new ones make 130; the new ones fill two of the 12 stages.
    EXPECT_NE(checked.out.find("12 stages, 130 levels"), std::string::npos) << checked.out;

    std::ifstream report(out + ".report.csv");
    std::string line;
    std::getline(report, line);
    // Stepping back 7 characters from the last comma lands on the start of "planned", so this pins
    // the last two columns read below.
    ASSERT_EQ(line.substr(line.rfind(',') - 7), "planned,careful");
    std::map<std::string, std::pair<double, double>> stages;
    std::map<std::string, int> counts;
    while (std::getline(report, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');)
            cells.push_back(cell);
        // Cells 12 and 13 are read by position, so a row of another width must stop the test
        // first.
        ASSERT_EQ(cells.size(), 14u) << line;
        stages[cells[1]].first += std::stod(cells[12]);
        stages[cells[1]].second += std::stod(cells[13]);
        ++counts[cells[1]];
    }
    ASSERT_EQ(stages.size(), 2u);
    for (const auto& [stage, sums] : stages) {
        // The cells hold shares, averaged over the stage's levels and turned into percent: planned
        // shares adding up to 8.0 over ten levels give 80, and a measured sum of 7.6 gives 76,
        // which is within the 5 points.
        const double planned = 100 * sums.first / counts[stage];
        const double measured = 100 * sums.second / counts[stage];
        EXPECT_NEAR(measured, planned, 5.0) << stage;
    }
}

}  // namespace
}  // namespace quillrun::levels
