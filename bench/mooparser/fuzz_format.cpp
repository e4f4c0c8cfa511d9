// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the formatter: random bytes, cut into lines as moo-format cuts a
// file. What is formatted must list again (the same text, but where the server's own
// listing is not a fixed point) and every place must lie in the text; what is refused
// must name a line of it. The statement-by-statement listing and the whole tree's must
// agree in everything.
#include "MooFormatter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using mooparser::MooFormatted;
using mooparser::MooFormatter;

void check(bool holds) {
  if (!holds) std::abort();
}

// The shapes whose server listing does not read back as itself: a number with a
// blank before '.' ("-1 .p = 2" does not compile), a float at the edge of the range
// (it prints beyond it), and a doubled minus ("--2147483648" loses the pair).
bool notAFixedPoint(std::string_view listing) {
  return listing.find(" .") != std::string_view::npos ||
         listing.find("e+308") != std::string_view::npos ||
         listing.find("--") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = MooFormatter::linesOf(text);
  const MooFormatted once = MooFormatter::format(lines);
  const MooFormatted whole = MooFormatter::formatWholeTree(lines);
  check(once.ok == whole.ok && once.text == whole.text && once.fault == whole.fault &&
        once.faultLine == whole.faultLine && once.places.size() == whole.places.size());
  for (std::size_t i = 0; i < once.places.size(); ++i)
    check(once.places[i].from == whole.places[i].from && once.places[i].to == whole.places[i].to);
  if (!once.ok) {
    check(once.text.empty() && !once.fault.empty());
    check(once.faultLine >= 1 && once.faultLine <= int32_t(lines.size()) + 1);
    return 0;
  }
  const std::vector<std::string_view> listed = MooFormatter::linesOf(once.text);
  for (const MooFormatted::Place& p : once.places)
    check(p.from >= 0 && p.from < int32_t(lines.size()) && p.to >= 0 &&
          p.to < int32_t(listed.size()));
  const MooFormatted twice = MooFormatter::format(listed);
  if (notAFixedPoint(once.text)) return 0;
  check(twice.ok);
  check(twice.text == once.text);
  return 0;
}
