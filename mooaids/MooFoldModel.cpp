// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooFoldModel.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "MooLineScan.h"

namespace mooaids {

namespace {

// Keeps a summary of each line's block words and the depth at which each line starts, in two
// parallel vectors, and answers fold questions from them. A reset summarises the lines in order,
// because each needs the comment state left by the one before, and propagate then turns drops and
// rises into start depths. An update summarises again only the lines that the edit touched or
// whose comment state flipped, and propagates from there. The queries index the vectors directly,
// so they need a valid line number.
std::uint16_t clampCount(int n, int most) { return std::uint16_t(std::min(n, most)); }

}  // namespace

FoldModel::LineBlocks FoldModel::summarise(std::string_view line, TextState entry) {
  int depth = 0, lowest = 0;
  bool words = false;
  const TextState after = scanCodeBlockWords(line, entry, [&](const BlockWordHit& hit) {
    words = true;
    switch (blockRole(hit.word)) {
      case BlockRole::Open: depth += blockLevels(hit.word); break;
      case BlockRole::Close:
        depth -= blockLevels(hit.word);
        lowest = std::min(lowest, depth);
        break;
      // An arm's line lies one level below the arm's body.
      case BlockRole::Middle: lowest = std::min(lowest, depth - 1); break;
    }
  });
  LineBlocks blocks;
  blocks.drop = clampCount(-lowest, MaxDrop);
  blocks.stateAfter = std::uint16_t(after);
  blocks.rise = clampCount(depth - lowest, MaxRise);
  blocks.words = words;
  return blocks;
}

int FoldModel::level(int line) const {
  return std::max(0, FStart[size_t(line)] - int(FLines[size_t(line)].drop));
}

// For the lines if, x, else, y, endif the levels are 0, 2, 1, 2, 0: the if and the else both fold
// through y, and the endif stays visible.
int FoldModel::foldEnd(int header) const {
  const int base = level(header);
  int line = header + 1;
  while (line < lineCount() && level(line) > base) ++line;
  return line - 1;
}

// Walks upward, accepting only headers shallower than the last one taken, so closed sibling blocks
// are passed over. The innermost comes first, hence the reversal at the end.
std::vector<int> FoldModel::foldHeadersAround(int line) const {
  std::vector<int> headers;
  int depth = level(line);
  for (int l = line - 1; l >= 0 && depth > 0; --l) {
    if (isHeader(l) && level(l) < depth) {
      headers.push_back(l);
      depth = level(l);
    }
  }
  return {headers.rbegin(), headers.rend()};
}

void FoldModel::clear() {
  FLines.clear();
  FStart.clear();
  FComplete = true;
}

void FoldModel::reset(const LineSource& source) {
  const int n = source.lineCount();
  FLines.resize(size_t(n));
  FStart.assign(size_t(n), 0);
  TextState state = TextState::Code;
  for (int i = 0; i < n; ++i) {
    FLines[size_t(i)] = summarise(source.line(i), state);
    state = TextState(FLines[size_t(i)].stateAfter);
  }
  propagate(0, n);
  FComplete = true;
}

void FoldModel::reset(std::string_view text) {
  begin();
  scanMore(text, std::numeric_limits<int>::max());
}

void FoldModel::begin(int expectedLines) {
  FLines.clear();
  FStart.clear();
  FLines.reserve(size_t(std::max(0, expectedLines)));
  FStart.reserve(size_t(std::max(0, expectedLines)));
  FComplete = false;
  FScanPos = 0;
  FScanState = TextState::Code;
  FScanDepth = 0;
}

bool FoldModel::scanMore(std::string_view text, int lines) {
  // Start depths as propagate() sets them: the lines come in order, so each line's depth
  // follows from the one before it.
  for (int n = 0; !FComplete && n < lines; ++n) {
    const size_t pos = std::min(FScanPos, text.size());
    const auto* lf =
        static_cast<const char*>(std::memchr(text.data() + pos, '\n', text.size() - pos));
    const size_t end = lf ? size_t(lf - text.data()) : text.size();
    const LineBlocks blocks = summarise(text.substr(pos, end - pos), FScanState);
    FLines.push_back(blocks);
    FStart.push_back(FScanDepth);
    FScanDepth = std::max(0, FScanDepth - int(blocks.drop)) + int(blocks.rise);
    FScanState = TextState(blocks.stateAfter);
    FScanPos = end + 1;
    if (!lf) FComplete = true;
  }
  return FComplete;
}

int FoldModel::propagate(int line, int stable) {
  const int n = lineCount();
  int lastChanged = line - 1;
  std::int32_t depth = line == 0 ? 0 : level(line - 1) + int(FLines[size_t(line - 1)].rise);
  for (int i = line; i < n; ++i) {
    if (i >= stable && FStart[size_t(i)] == depth) break;
    if (FStart[size_t(i)] != depth) lastChanged = i;
    FStart[size_t(i)] = depth;
    depth = std::max(0, depth - int(FLines[size_t(i)].drop)) + int(FLines[size_t(i)].rise);
  }
  return lastChanged;
}

FoldModel::Changed FoldModel::update(const LineSource& source, int first, int removed, int added) {
  first = std::clamp(first, 0, lineCount());
  removed = std::clamp(removed, 0, lineCount() - first);
  bool summaryChanged = removed != added;
  // How the line after the edit started before it.
  TextState oldEntry = first + removed > 0
                           ? TextState(FLines[size_t(first + removed - 1)].stateAfter)
                           : TextState::Code;
  if (added < removed) {
    FLines.erase(FLines.begin() + first + added, FLines.begin() + first + removed);
    FStart.erase(FStart.begin() + first + added, FStart.begin() + first + removed);
  } else if (added > removed) {
    FLines.insert(FLines.begin() + first + removed, size_t(added - removed), LineBlocks{});
    // A new line's start depth is unknown: a value no depth takes forces its computation.
    FStart.insert(FStart.begin() + first + removed, size_t(added - removed), -1);
  }
  int end = first + added;  // the lines [first, end) are summed up afresh
  for (int i = first; i < end; ++i) {
    const LineBlocks now = summarise(source.line(i), entryState(i));
    if (!(now == FLines[size_t(i)])) summaryChanged = true;
    FLines[size_t(i)] = now;
  }
  // A comment opened or closed by the edit, or a 0xFF typed or taken away: the lines after
  // it are read again until one starts as it did before.
  while (end < lineCount() && entryState(end) != oldEntry) {
    oldEntry = TextState(FLines[size_t(end)].stateAfter);
    const LineBlocks now = summarise(source.line(end), entryState(end));
    if (!(now == FLines[size_t(end)])) summaryChanged = true;
    FLines[size_t(end)] = now;
    ++end;
  }
  if (!summaryChanged) return {};
  // The edited lines' own levels may change even where no start depth does.
  const int lastStart = propagate(first, end);
  return Changed{first, std::max(lastStart, end - 1)};
}

}  // namespace mooaids
