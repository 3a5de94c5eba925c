#include <iostream>
#include <string>
#include <vector>

#include "tools/words/WordsCommand.hpp"

int main(int argc, char** argv) {
    // Answers go to stdout; the dictionary's default host writes only its errors to stderr,
    // one line each, and reads the graphs from the resource folders.
    std::vector<std::string> args(argv + 1, argv + argc);
    return quillrun::tools::WordsCommand::Run(args, std::cout, std::cerr);
}
