#include <iostream>
#include <string>
#include <vector>

#include "main/entry.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return veltora::console::run_entry(args, std::cin, std::cout, std::cerr);
}
