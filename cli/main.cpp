/*
 * Passes the words after the program name to run_command_line, whose result becomes the exit
 * status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "vellum/cli/command_line.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    return vellum::cli::run_command_line(words, std::cout, std::cerr);
}
