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

namespace {

// Lines as the editor cuts them: at LF, with a CR before it dropped, and a last
// line only when something follows the last LF.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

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

    const mooparser::MooFormatted result = mooparser::MooFormatter::format(linesOf(text));
    if (!result.ok) {
        std::cerr << result.fault << '\n';
        return 1;
    }
    std::fwrite(result.text.data(), 1, result.text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
}
