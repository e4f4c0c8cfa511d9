// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Read access to a document's lines for the editing aids, so the logic never needs the
// editor widget: the editor answers from its buffer, tests from a list of strings.

#include <string_view>

namespace mooaids {

class LineSource {
public:
  virtual ~LineSource() = default;
  virtual int lineCount() const = 0;
  // The text of line `index` without its line break; valid until the next call.
  virtual std::string_view line(int index) const = 0;
};

}  // namespace mooaids
