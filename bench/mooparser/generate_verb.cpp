// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the benchmark's generated verb to standard output, for trying the
// validator in the editor on a long file. Usage: mooparser_generate_verb [LINES]
#include "GeneratedVerb.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 20000;
  for (const std::string& line : generatedVerb(lines > 0 ? lines : 0)) std::cout << line << '\n';
  return 0;
}
