/*
 * Runs the words command in-process against two small graphs and checks its output, error text and
 * exit status. The fixture compiles the graphs into a temporary resource root, points the engine's
 * resources at it, and undoes that global state afterwards. On this base stand a table of exact
 * answers, a check that seeds repeat, and the failures: 2 for misuse, 1 when the dictionary cannot
 * answer.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "dictionary/Words.hpp"
#include "engine/core/Resources.hpp"
#include "tests/support/TestSupport.hpp"
#include "tools/dictionary/DictionaryCompiler.hpp"
#include "tools/words/WordsCommand.hpp"

namespace quillrun::testing {
namespace {

using Strings = std::vector<std::string>;

class WordsCommandTest : public ::testing::Test {
protected:
    // Builds the main list and the shorter usual list with the real compiler, under the folder
    // names that the word lookup expects.
    void SetUp() override {
        testsupport::WriteFile(dir_.File("main.txt"), "cat\ncats\ncatch\ncater\ndog\ndoge\ndogs\nhome\n");
        testsupport::WriteFile(dir_.File("usual.txt"), "cat\ndog\n");
        std::filesystem::create_directories(dir_.Path() / "Dictionnary/en-GB");
        std::ostringstream ignored;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a missing
        // graph.
        ASSERT_EQ(tools::DictionaryCompiler::Run(
                      {"--output", dir_.File("Dictionnary/en-GB/lang"), "--list", dir_.File("main.txt")},
                      ignored, ignored),
                  0);
        ASSERT_EQ(tools::DictionaryCompiler::Run({"--output", dir_.File("Dictionnary/en-GB/usual_lang"),
                                                  "--list", dir_.File("usual.txt")},
                                                 ignored, ignored),
                  0);
        // Comes last, once both graphs are in place under the new root.
        engine::Resources::SetRoots({dir_.Path().string()});
    }
    // Words and Resources keep static state. Without the reset, the next test could answer from
    // this test's directory and lists.
    void TearDown() override {
        Words::Reset();
        engine::Resources::Reset();
    }
    // Clears both streams so that each call is judged on its own output, which the repeated runs
    // below depend on.
    int Run(const Strings& args) {
        out_.str("");
        err_.str("");
        return tools::WordsCommand::Run(args, out_, err_);
    }

    testsupport::TempDir dir_;
    std::ostringstream out_, err_;
};

// Arguments and the exact text expected on standard output; a failing case prints its arguments.
struct Answer {
    Strings args;
    std::string out;
    friend std::ostream& operator<<(std::ostream& os, const Answer& c) {
        return os << ::testing::PrintToString(c.args);
    }
};

// WordsCommandTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class WordsCommandAnswers : public WordsCommandTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(WordsCommandAnswers, PrintsWhatWordsAnswers) {
    ASSERT_EQ(Run(GetParam().args), 0) << err_.str();
    EXPECT_EQ(out_.str(), GetParam().out);
    EXPECT_EQ(err_.str(), "");
}

// The number is the row length, so CATCH with 5 letters is no word in a row of 4. A listing leaves
// out the start itself: CAT gives CATCH, CATER and CATS. Having no continuation, as for DOGS, is
// an empty answer and still a success. For DOG and CAT, E and S fit both rows and come before C,
// which only fits CAT. The suggest cases have a single possible letter, so their result does not
// hang on the seed, which may stand before or after the other arguments.
INSTANTIATE_TEST_SUITE_P(Cases, WordsCommandAnswers,
                         ::testing::Values(Answer{{"culture", "fr-CA"}, "fr-FR\n"},
                                           Answer{{"culture", "en"}, "en-GB\n"},
                                           Answer{{"check", "en-GB", "4", "cat", "CATCH", "CATS", "ca"},
                                                  "CAT yes\nCATCH no\nCATS yes\nCA no\n"},
                                           Answer{{"words", "en-GB", "10", "CAT"}, "CATCH\nCATER\nCATS\n"},
                                           Answer{{"words", "en-GB", "4", "CAT"}, "CATS\n"},
                                           Answer{{"words", "en-GB", "10", "DOGS"}, ""},
                                           Answer{{"next", "en-GB", "10", "DOG", "CAT"}, "E S C\n"},
                                           Answer{{"suggest", "en-GB", "10", "CATC", "--seed", "5"}, "H\n"},
                                           Answer{{"suggest", "--seed", "1", "en-GB", "10", "HOM"}, "E\n"}));

TEST_F(WordsCommandTest, SuggestWithTheSameSeedRepeats) {
    ASSERT_EQ(Run({"suggest", "en-GB", "10", "--seed", "9"}), 0);
    const std::string first = out_.str();
    // One letter and the newline.
    ASSERT_EQ(first.size(), 2u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(Run({"suggest", "en-GB", "10", "--seed", "9"}), 0);
        EXPECT_EQ(out_.str(), first);
    }
}

// A number must be the whole argument, so 10x is refused like ten. The last case shows that --seed
// is not accepted by check. Nothing may reach standard output, so a script never takes part of a
// failed run for an answer.
TEST_F(WordsCommandTest, MisuseExitsWithTwoAndOneLineOnStderr) {
    for (const Strings& args :
         {Strings{}, Strings{"bogus"}, Strings{"culture"}, Strings{"culture", "a", "b"},
          Strings{"check", "en-GB"}, Strings{"check", "en-GB", "ten", "CAT"},
          Strings{"check", "en-GB", "10x", "CAT"}, Strings{"check", "en-GB", "-3", "CAT"},
          Strings{"check", "en-GB", "10"}, Strings{"words", "en-GB", "10"},
          Strings{"words", "en-GB", "10", "A", "B"}, Strings{"next", "en-GB", "10"},
          Strings{"suggest", "en-GB", "10", "--seed"}, Strings{"suggest", "en-GB", "10", "--seed", "x"},
          Strings{"check", "en-GB", "10", "CAT", "--seed", "1"}}) {
        EXPECT_EQ(Run(args), 2) << ::testing::PrintToString(args);
        const std::string err = err_.str();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(out_.str(), "");
    }
}

TEST_F(WordsCommandTest, DictionaryFailuresExitWithOne) {
    EXPECT_EQ(Run({"check", "de-DE", "10", "HAUS"}), 1);  // no de-DE list in this root
    // HOME is complete and no longer word in the list begins with it, so there is no letter to
    // suggest.
    EXPECT_EQ(Run({"suggest", "en-GB", "10", "HOME"}), 1);
    EXPECT_NE(err_.str().find("no row can continue"), std::string::npos);
    err_.str("");
    // Unlike words, which succeeds with an empty listing, next treats a position where no row can
    // go on as a failure.
    EXPECT_EQ(Run({"next", "en-GB", "10", "ZZ"}), 1);  // as the README says
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "quillrun-words: no row can continue\n");
}

}  // namespace
}  // namespace quillrun::testing
