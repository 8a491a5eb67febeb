// orbelune-lab: plays levels headless and reports how hard each one is (--help for usage).
#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/lab/lab_cli.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return orbelune::lab::run_cli(args, std::cout, std::cerr, stderr);
}
