// SPDX-License-Identifier: GPL-3.0-or-later
// moo-format [-i | --check] [FILE...]: lays out LambdaMOO verb code as a LambdaMOO 1.8.3
// server lists it, in the manner of gofmt, clang-format and black: the listing on
// standard output, or with -i in place of each file (in the file's own line breaks), or
// with --check only the names of the files it would change. Without a file it reads
// standard input. Exit status 0; 1 when a file has a fault (the fault goes to standard
// error) or, with --check, would change; 2 when a file cannot be read or written or the
// call is wrong.
#include "MooCommandLine.h"
#include "MooFormatter.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsage =
    "gebruik: moo-format [-i | --check] [BESTAND...]\n"
    "Zet de MOO-code uit elk BESTAND (of van de standaardinvoer) op zoals een LambdaMOO "
    "1.8.3-server haar toont.\n"
    "  -i          schrijf het resultaat terug in het bestand zelf\n"
    "  --check     verander niets; noem de bestanden die zouden veranderen (afsluitstatus 1)\n"
    "  --help      toon deze hulp\n"
    "  --version   toon de versie\n"
    "Afsluitstatus: 0 goed, 1 fout in de code of (--check) een bestand zou veranderen, "
    "2 bestand onleesbaar of verkeerde aanroep.\n";

enum class Mode { Print, InPlace, Check };

// One file: 0, 1 or 2 as the whole run counts them.
int formatOne(const std::string& path, Mode mode) {
  const std::string shown = path == "-" ? "<standaardinvoer>" : path;
  const std::optional<std::string> text = mooparser::cli::readWhole(path);
  if (!text) {
    std::cerr << "moo-format: kan '" << shown << "' niet lezen\n";
    return 2;
  }
  const mooparser::MooFormatted result =
      mooparser::MooFormatter::format(mooparser::MooFormatter::linesOf(*text));
  if (!result.ok) {
    std::cerr << shown << ": " << result.fault << '\n';
    return 1;
  }
  const std::string formatted =
      mooparser::cli::withLineBreaks(result.text, mooparser::cli::lineBreakOf(*text));
  switch (mode) {
    case Mode::Print: std::fwrite(result.text.data(), 1, result.text.size(), stdout); return 0;
    case Mode::Check:
      if (formatted == *text) return 0;
      std::cout << shown << '\n';
      return 1;
    case Mode::InPlace:
      if (formatted == *text) return 0;
      if (!mooparser::cli::replaceFile(path, formatted)) {
        std::cerr << "moo-format: kan '" << shown << "' niet schrijven\n";
        return 2;
      }
      return 0;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Mode mode = Mode::Print;
  std::vector<std::string> files;
  const auto option = [&mode](std::string_view arg) {
    if ((arg != "-i" && arg != "--check") || mode != Mode::Print) return false;
    mode = arg == "-i" ? Mode::InPlace : Mode::Check;
    return true;
  };
  if (const std::optional<int> answered =
          mooparser::cli::readCommandLine(argc, argv, "moo-format", kUsage, option, files))
    return *answered;
  if (mode == Mode::InPlace &&
      std::find(files.begin(), files.end(), std::string("-")) != files.end()) {
    std::cerr << "moo-format: -i schrijft in bestanden, niet in de standaardinvoer\n";
    return 2;
  }
  int status = 0;
  for (const std::string& file : files) status = std::max(status, formatOne(file, mode));
  if (std::fflush(stdout) != 0) return 2;
  return status;
}
