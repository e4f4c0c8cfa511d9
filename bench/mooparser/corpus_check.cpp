// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every .moo file of a folder through parser.so's entry and lists the
// files that draw a message. Usage: mooparser_corpus_check FOLDER [--all]
// (--all prints the messages of every file, not only the first per file).
// Exit status 1 when a file draws a message other than a warning.
#include "moo_validator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER [--all]\n";
    return 2;
  }
  const bool all = argc > 2 && std::string(argv[2]) == "--all";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(argv[1]))
    if (entry.path().extension() == ".moo") files.push_back(entry.path());
  std::sort(files.begin(), files.end());

  int failures = 0;
  int warned = 0;
  for (const fs::path& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    std::vector<const char*> pointers;
    for (const std::string& l : lines) pointers.push_back(l.empty() ? nullptr : l.c_str());
    char* messages[TOLMAR_VALIDATE_SLOTS] = {};
    const int32_t n = ValidateMOOCode(pointers.empty() ? nullptr : pointers.data(),
                                      static_cast<int32_t>(pointers.size()), messages);
    bool onlyWarnings = n > 0;
    for (int32_t i = 0; i < n; ++i)
      if (std::string(messages[i]).find(": waarschuwing: ") == std::string::npos)
        onlyWarnings = false;
    if (n > 0) {
      ++(onlyWarnings ? warned : failures);
      std::cout << path.filename().string() << ": " << messages[0] << "\n";
      for (int32_t i = 1; all && i < n; ++i) std::cout << "    " << messages[i] << "\n";
    }
    for (char* m : messages) std::free(m);
  }
  std::cout << files.size() << " files, " << failures << " with faults, " << warned
            << " with warnings only\n";
  return failures == 0 ? 0 : 1;
}
