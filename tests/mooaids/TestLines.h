// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A document for the aids' logic: lines held as strings, cut from a text at '\n'.

#include <string>
#include <string_view>
#include <vector>

#include "LineSource.h"

class TestLines final : public mooaids::LineSource {
public:
  TestLines() = default;
  explicit TestLines(std::string_view text) { setText(text); }
  void setText(std::string_view text) {
    lines.clear();
    size_t start = 0;
    while (true) {
      const size_t end = text.find('\n', start);
      lines.emplace_back(
          text.substr(start, end == std::string_view::npos ? text.npos : end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }
  int lineCount() const override { return int(lines.size()); }
  std::string_view line(int index) const override { return lines[size_t(index)]; }

  std::vector<std::string> lines;
};
