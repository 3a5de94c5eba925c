/*
 * Gives dictionary tests real compiled lists without the shipped ones. Compile turns entries into
 * a text list, runs the dictionary compiler on it and points the resource roots at the temporary
 * directory, so a following Words::Init reads the result. Words and the resource roots are static
 * state, so both are reset after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/Words.hpp"
#include "engine/core/Resources.hpp"
#include "tests/support/TestSupport.hpp"
#include "tools/dictionary/DictionaryCompiler.hpp"

namespace quillrun::testing {

// Compiles small hand-made lists through the real compiler into a resource root of their own.
class WordsFixture : public ::testing::Test {
protected:
    void TearDown() override {
        Words::Reset();
        engine::Resources::Reset();
    }

    // Writes the entries as a list file and compiles them into Dictionnary/<culture>/<name>.
    void Compile(const std::string& culture, const std::string& name, const std::vector<std::string>& entries,
                 std::vector<std::string> extraArgs = {}) {
        std::string text;
        for (const auto& entry : entries)
            text += entry + "\n";
        // Culture and list name are both in the file name, so the main and usual lists of one
        // culture do not overwrite each other.
        const std::string list = dir_.File(culture + "-" + name + ".txt");
        testsupport::WriteFile(list, text);
        const std::string output = dir_.File("Dictionnary/" + culture + "/" + name);
        std::filesystem::create_directories(std::filesystem::path(output).parent_path());
        std::vector<std::string> args = {"--output", output, "--list", list};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::ostringstream out, err;
        // A failure here returns from Compile only; the calling test goes on.
        ASSERT_EQ(tools::DictionaryCompiler::Run(args, out, err), 0) << err.str();
        engine::Resources::SetRoots({dir_.Path().string()});
    }

    std::string Resource(const std::string& path) const { return dir_.File(path); }

    // Lives as long as the fixture object, so the compiled files outlast TearDown.
    testsupport::TempDir dir_;
};

}  // namespace quillrun::testing
