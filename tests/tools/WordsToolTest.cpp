/*
 * Runs the built word tool through the shell and checks its exit status, output and error text.
 * Each call has its own temporary folder for the two redirected streams, which are read back
 * before the folder goes. Status 0 comes with an answer, 1 with rows that cannot continue and 2
 * with misuse; the last two leave stdout empty and write one line to stderr.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/TestSupport.hpp"

namespace quillrun::testing {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs the built quillrun-words as a designer would, on the generated word graphs.
Outcome RunTool(const std::string& args) {
    testsupport::TempDir dir;
    // The shell splits args, so a test has to quote an apostrophe itself, and '' passes an empty
    // argument.
    const std::string command =
        std::string(QUILLRUN_WORDS_TOOL) + " " + args + " >" + dir.File("out") + " 2>" + dir.File("err");
    const int raw = std::system(command.c_str());
    auto read = [&](const std::string& name) {
        std::ifstream in(dir.File(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // A command that did not exit normally gives -1, a status no test expects.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read("out"), read("err")};
}

TEST(WordsTool, AnswersOnTheRealLists) {
    const auto check = RunTool("check en-GB 10 cats realize ABC");
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "CATS yes\nREALIZE yes\nABC no\n");
    EXPECT_EQ(check.err, "");

    // Asking for an unknown culture falls back to en-GB with a notice on stderr, whereas check
    // refuses the same name with status 2.
    const auto culture = RunTool("culture xx-QQ");
    EXPECT_EQ(culture.status, 0);
    EXPECT_EQ(culture.out, "en-GB\n");
    EXPECT_EQ(std::count(culture.err.begin(), culture.err.end(), '\n'), 1) << culture.err;

    // Input is spelled as the lists are: accents folded, any case.
    const auto accented = RunTool("check fr-FR 5 élève Élève ELEVE \"l'eau\"");
    EXPECT_EQ(accented.status, 0) << accented.err;
    EXPECT_EQ(accented.out, "ELEVE yes\nELEVE yes\nELEVE yes\nl'eau no\n");
    EXPECT_EQ(RunTool("next fr-FR 10 chév").out, RunTool("next fr-FR 10 CHEV").out);

    // The same seed has to give the same suggestions on every run.
    const auto first = RunTool("suggest fr-FR 10 CHEV --seed 4");
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(RunTool("suggest fr-FR 10 CHEV --seed 4").out, first.out);
}

TEST(WordsTool, HelpListsEveryCommand) {
    const auto help = RunTool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const std::string command : {"culture NAME", "check CULTURE", "words CULTURE", "next CULTURE",
                                      "suggest CULTURE", "--help"})
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
}

TEST(WordsTool, MisuseExitsWithTwoAndOneLineOnStderr) {
    // The number after the culture is refused when it is a word, zero, negative, 11, or too large
    // for an int.
    for (const std::string args :
         {"", "bogus", "words en-GB 10 \"l'e\"", "next en-GB 10 C3", "check en-GB ten CAT", "words en-GB 10", "next en-GB", "check xx-QQ 10 CAT",
          "check '' 10 CAT", "culture ''", "check en-GB 0 CAT", "check en-GB -3 CAT", "words en-GB 11 CA",
          "suggest en-GB 99999999999 CA"}) {
        const auto outcome = RunTool(args);
        EXPECT_EQ(outcome.status, 2) << args;
        EXPECT_EQ(outcome.out, "") << args;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << args << ": " << outcome.err;
    }
}

TEST(WordsTool, RowThatCannotContinueExitsWithOne) {
    const auto next = RunTool("next en-GB 10 QXZ");
    EXPECT_EQ(next.status, 1);
    EXPECT_EQ(next.out, "");
    EXPECT_EQ(std::count(next.err.begin(), next.err.end(), '\n'), 1) << next.err;
    EXPECT_EQ(RunTool("next en-GB 10 CHEV QXZ").status, 0) << "one row still continues";
}

}  // namespace
}  // namespace quillrun::testing
