// SPDX-License-Identifier: GPL-3.0-or-later
// moo-format [FILE]: writes the verb in FILE (or on standard input) to standard
// output as a LambdaMOO 1.8.3 server lists it. Exit status 0 with the listing;
// 1 when the code has a fault (the message goes to standard error and nothing
// to standard output); 2 when the file cannot be read or the call is wrong.
#include "MooFormatter.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    if (argc > 2 || (argc == 2 && std::string_view(argv[1]).starts_with("-") &&
                     std::string_view(argv[1]) != "-")) {
        std::cerr << "gebruik: moo-format [BESTAND]\n"
                     "Schrijft de MOO-code uit BESTAND (of van de standaardinvoer) naar de "
                     "standaarduitvoer zoals de server haar toont.\n";
        return 2;
    }
    std::string text;
    if (argc == 2 && std::string_view(argv[1]) != "-") {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::cerr << "moo-format: kan '" << argv[1] << "' niet lezen\n";
            return 2;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }

    const mooparser::MooFormatted result = mooparser::MooFormatter::format(mooparser::MooFormatter::linesOf(text));
    if (!result.ok) {
        std::cerr << result.fault << '\n';
        return 1;
    }
    std::fwrite(result.text.data(), 1, result.text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
}
