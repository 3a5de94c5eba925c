/*
 * Passes the arguments after the program name to the report and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/dictionary/CoverageReport.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return quillrun::tools::CoverageReport::Run(args, std::cout, std::cerr);
}
