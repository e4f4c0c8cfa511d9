// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooDiagnostics.h"

#include <algorithm>

namespace mooparser {

namespace {

bool isWarningText(const std::string& text) { return text.rfind("waarschuwing:", 0) == 0; }

}  // namespace

void MooDiagnostics::add(int32_t line, std::string text, uint32_t column, uint32_t length) {
  if (column == 0) length = 0;
  if (isWarningText(text)) {
    // Only the first warnings by line can be shown; the lexer's come in the order of
    // the text, the analysis's after them, so a later one may still replace one.
    if (FWarnings >= kMaxMessages) {
      auto last = FEntries.end();
      for (auto it = FEntries.begin(); it != FEntries.end(); ++it)
        if (isWarningText(it->text) && (last == FEntries.end() || it->line >= last->line))
          last = it;
      if (last == FEntries.end() || line >= last->line) return;
      FEntries.erase(last);
      --FWarnings;
    }
    ++FWarnings;
  } else {
    ++FErrors;
  }
  FEntries.push_back(Entry{line, column, length, std::move(text)});
}

std::vector<std::string> MooDiagnostics::finish() const {
  std::vector<std::string> out;
  for (MooMessage& m : finishPlaced()) out.push_back(std::move(m.text));
  return out;
}

std::vector<MooMessage> MooDiagnostics::finishPlaced() const {
  auto isWarning = [](const Entry& e) { return isWarningText(e.text); };
  std::vector<Entry> sorted = FEntries;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Entry& a, const Entry& b) { return a.line < b.line; });
  // Errors first: warnings (one for every comment, say) take only the slots that the
  // errors leave, so the server's verdict always gets through.
  std::size_t errors = 0;
  for (const Entry& e : sorted) errors += isWarning(e) ? 0 : 1;
  std::size_t warningsLeft = kMaxMessages - std::min(errors, kMaxMessages);
  std::vector<MooMessage> out;
  for (const Entry& e : sorted) {
    if (out.size() == kMaxMessages) break;
    if (isWarning(e)) {
      if (warningsLeft == 0) continue;
      --warningsLeft;
    }
    MooMessage m;
    m.text = "Regel " + std::to_string(e.line) + ": " + e.text;
    m.line = e.line;
    m.column = e.column;
    m.length = e.length;
    m.warning = isWarning(e);
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace mooparser
