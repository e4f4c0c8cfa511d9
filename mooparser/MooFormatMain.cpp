// SPDX-License-Identifier: GPL-3.0-or-later
// moo-format [FILE]: writes the verb in FILE (or on standard input) to standard
// output as a LambdaMOO 1.8.3 server lists it. Exit status 0 with the listing;
// 1 when the code has a fault (the message goes to standard error and nothing
// to standard output); 2 when the file cannot be read or the call is wrong.
#include "MooFormatIo.h"
#include "MooFormatter.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args = mooformat::Arguments(argc, argv);
    if (args.size() > 1 || (args.size() == 1 && args[0].starts_with("-") && args[0] != "-")) {
        mooformat::WriteError("gebruik: moo-format [BESTAND]\n"
                              "Schrijft de MOO-code uit BESTAND (of van de standaardinvoer) naar "
                              "de standaarduitvoer zoals de server haar toont.\n");
        return 2;
    }
    mooformat::BinaryStandardStreams();
    std::string text;
    if (args.size() == 1 && args[0] != "-") {
        if (!mooformat::ReadFile(args[0], text)) {
            mooformat::WriteError("moo-format: kan '" + args[0] + "' niet lezen\n");
            return 2;
        }
    } else {
        char buffer[1 << 16];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text.append(buffer, n);
    }

    const mooparser::MooFormatted result = mooparser::MooFormatter::format(mooparser::MooFormatter::linesOf(text));
    if (!result.ok) {
        mooformat::WriteError(result.fault + '\n');
        return 1;
    }
    std::fwrite(result.text.data(), 1, result.text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
}
