// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooFormatIo.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace mooformat {

// Passes arguments and file contents through as plain bytes, and writes errors to standard error
// without adding a line break.
std::vector<std::string> Arguments(int argc, char** argv) {
  // With argc 0 both ends are argv, giving an empty list instead of a reversed range.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void BinaryStandardStreams() {}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void WriteError(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace mooformat
