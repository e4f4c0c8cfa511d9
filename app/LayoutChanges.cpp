// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutChanges.h"

#include <algorithm>

namespace {

std::string_view WithoutEndBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

TLayoutChanges::TLayoutChanges(std::string_view stored, const std::vector<std::string_view>& lines,
                               int caretLine)
    : FStored(stored), FLines(lines), FCaretLine(caretLine), FNew(1, '\n') {}

// The stored text is read as if an LF ended its last line too (position FStored.size()),
// so that every line, the last one included, is its bytes and an LF.
std::size_t TLayoutChanges::storedStart(int index) const {
  if (index < oldCount()) return std::size_t(FLines[size_t(index)].data() - FStored.data());
  return oldCount() == 0 ? 0 : FStored.size() + 1;
}

char TLayoutChanges::storedAt(std::size_t pos) const {
  return pos < FStored.size() ? FStored[pos] : '\n';
}

std::string_view TLayoutChanges::storedLine(int index) const {
  const std::size_t from = storedStart(index);
  return FStored.substr(std::min(from, FStored.size()), storedStart(index + 1) - 1 - from);
}

void TLayoutChanges::line(std::string_view text, int32_t from) {
  if (FSame && (FListed >= oldCount() || FLines[size_t(FListed)] != text)) FSame = false;
  if (from >= 0 && !FPastCaret) {
    if (from > FCaretLine)
      FPastCaret = true;
    else
      FCaretTarget = FListed;
  }
  ++FListed;

  // The line matches the document line it was read from, or else the next one not yet
  // matched: the lines between give way to the listing's lines waiting before it. Any
  // match keeps the result right; the line read from keeps a group from growing past a
  // statement split in two or two joined.
  const std::string_view kept = WithoutEndBlanks(text);
  const int candidate = std::max(int(from), FNextOld);
  if (candidate < oldCount() && storedLine(candidate) == kept) {
    if (FNew.size() > 1 || candidate > FNextOld) closeGroup(candidate);
    FNextOld = candidate + 1;
    return;
  }
  FNew += kept;
  FNew += '\n';
}

void TLayoutChanges::closeGroup(int oldEnd) {
  const std::string_view text = std::string_view(FNew).substr(1);
  if (std::count(text.begin(), text.end(), '\n') == oldEnd - FNextOld)
    planLineEdits(FNextOld, text);
  else
    planGroupEdit(FNextOld, oldEnd, text);
  FNew.resize(1);
}

void TLayoutChanges::finish() {
  if (FNew.size() > 1 || FNextOld < oldCount()) closeGroup(oldCount());
  FNextOld = oldCount();
  FNew = std::string();
  joinIfReflowing();
}

bool TLayoutChanges::laidOut() const {
  // As texts: no lines at all reads as one empty line.
  if (FListed == 0) return oldCount() == 0 || (oldCount() == 1 && FLines[0].empty());
  return FSame && FListed == oldCount();
}

void TLayoutChanges::plan(std::size_t from, std::size_t to, std::string_view text) {
  FPlanned.push_back(
      TPlanned{from, std::uint32_t(to - from), std::uint32_t(text.size()), FEditTexts.size()});
  FEditTexts += text;
}

// Line for line: the edits stay inside the lines, which keep their number. Only the bytes
// that differ go; what a line begins and ends with alike stays.
void TLayoutChanges::planLineEdits(int oldFirst, std::string_view text) {
  for (int line = oldFirst; !text.empty(); ++line) {
    const std::size_t lf = text.find('\n');
    std::string_view now = text.substr(0, lf);
    text.remove_prefix(lf + 1);
    const std::string_view old = storedLine(line);
    std::size_t from = 0, to = old.size();
    while (from < to && !now.empty() && old[from] == now.front()) {
      ++from;
      now.remove_prefix(1);
    }
    while (from < to && !now.empty() && old[to - 1] == now.back()) {
      --to;
      now.remove_suffix(1);
    }
    if (from == to && now.empty()) continue;
    const std::size_t start = storedStart(line);
    plan(start + from, start + to, now);
  }
}

// Lines [oldFirst, oldEnd) for the lines of TEXT, another number of them.
void TLayoutChanges::planGroupEdit(int oldFirst, int oldEnd, std::string_view text) {
  std::size_t from = storedStart(oldFirst);
  std::size_t to = storedStart(oldEnd);
  const char* const lfBefore = text.data() - 1;  // FNew's first byte
  while (from < to && !text.empty() && storedAt(from) == text.front()) {
    ++from;
    text.remove_prefix(1);
  }
  while (from < to && !text.empty() && storedAt(to - 1) == text.back()) {
    --to;
    text.remove_suffix(1);
  }
  if (from == to && text.empty()) return;
  ++FReflowing;
  const std::size_t length = FStored.size();
  if (oldCount() == 0) {
    // No lines: the listing's lines go in without the LF after the last.
    plan(0, 0, text.substr(0, text.size() - 1));
  } else if (to <= length) {
    plan(from, to, text);
  } else if (!text.empty() && from <= length) {
    // Through the LF read after the last line: the new text ends in one as well (the
    // listing's last line does), which takes its place.
    plan(from, length, text.substr(0, text.size() - 1));
  } else if (!text.empty()) {
    // Lines after the last (nothing was taken off the group's text): an LF, then all
    // but the last LF.
    plan(length, length, std::string_view(lfBefore, text.size()));
  } else {
    // The last lines go: the LF before them goes with them (none when all go).
    plan(from > 0 ? from - 1 : 0, length, {});
  }
}

std::size_t TLayoutChanges::editCount() const { return FJoinedEdit ? 1 : FPlanned.size(); }

TLayoutChanges::TEdit TLayoutChanges::edit(std::size_t index) const {
  if (FJoinedEdit) return *FJoinedEdit;
  const TPlanned& p = FPlanned[index];
  return TEdit{p.From, p.From + p.Removed, std::string_view(FEditTexts).substr(p.TextAt, p.Length)};
}

// Each edit that adds or takes away lines costs the editor's line tables a pass over the
// lines after it: many of them go as one, from the first to the last.
void TLayoutChanges::joinIfReflowing() {
  if (FReflowing <= MaxReflowingEdits) return;
  const std::size_t first = FPlanned.front().From;
  std::size_t at = first;
  for (std::size_t i = 0; i < FPlanned.size(); ++i) {
    const TEdit e = edit(i);
    FJoined.append(FStored.substr(at, e.From - at));
    FJoined.append(e.Text);
    at = e.To;
  }
  FJoinedEdit = TEdit{first, at, FJoined};
}
