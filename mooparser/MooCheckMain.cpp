// SPDX-License-Identifier: GPL-3.0-or-later
// moo-check [FILE...]: checks LambdaMOO verb code as the editor does (the server's faults
// and the warnings of what will go wrong when it runs) and prints each finding as
// "FILE:LINE:COLUMN: fout|waarschuwing: message", the form editors and CI read. Without
// a file it reads standard input. Exit status 0 when nothing was found, 1 with findings,
// 2 when a file cannot be read or the call is wrong.
#include "MooCommandLine.h"
#include "MooFormatter.h"
#include "MooValidator.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsage =
    "gebruik: moo-check [BESTAND...]\n"
    "Controleert de MOO-code in elk BESTAND (of van de standaardinvoer) zoals een LambdaMOO "
    "1.8.3-server haar vertaalt, en waarschuwt voor wat bij het draaien misgaat.\n"
    "Elke vondst op een regel: BESTAND:REGEL:KOLOM: fout|waarschuwing: melding\n"
    "  --help      toon deze hulp\n"
    "  --version   toon de versie\n"
    "Afsluitstatus: 0 niets gevonden, 1 fouten of waarschuwingen, 2 bestand onleesbaar of "
    "verkeerde aanroep.\n";

// The message without its "Regel N: " and "waarschuwing: " (the line and the kind are
// printed in their own places).
std::string_view bareText(const mooparser::MooMessage& m) {
  std::string_view text = m.text;
  const std::size_t colon = text.find(": ");
  if (text.starts_with("Regel ") && colon != std::string_view::npos) text.remove_prefix(colon + 2);
  if (m.warning && text.starts_with("waarschuwing: "))
    text.remove_prefix(std::string_view("waarschuwing: ").size());
  return text;
}

int checkOne(const std::string& path) {
  const std::string shown = path == "-" ? "<standaardinvoer>" : path;
  const std::optional<std::string> text = mooparser::cli::readWhole(path);
  if (!text) {
    std::cerr << "moo-check: kan '" << shown << "' niet lezen\n";
    return 2;
  }
  const std::vector<mooparser::MooMessage> found = mooparser::ValidateMooPlaced(
      mooparser::MooFormatter::linesOf(*text), mooparser::MooCheck::RunTime);
  for (const mooparser::MooMessage& m : found)
    std::cout << shown << ':' << m.line << ':' << std::max<uint32_t>(m.column, 1) << ": "
              << (m.warning ? "waarschuwing" : "fout") << ": " << bareText(m) << '\n';
  return found.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  if (const std::optional<int> answered = mooparser::cli::readCommandLine(
          argc, argv, "moo-check", kUsage, [](std::string_view) { return false; }, files))
    return *answered;
  int status = 0;
  for (const std::string& file : files) status = std::max(status, checkOne(file));
  if (std::fflush(stdout) != 0 || !std::cout) return 2;
  return status;
}
