// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fold levels of a MOO document from its block words alone (if ... endif, for ... endfor,
// while, fork, try ... except/finally ... endtry), whatever the indentation; words in
// comments do not count (see MooLineScan.h).
//
// Each line is summed up by what its block words do, read left to right: how far the
// depth dips below its start (`drop`) and how far it then climbs (`rise`). for, while and
// fork open one level. if and try open two: the fold of the if (or try) holds the whole
// block up to its endif, and each elseif, else, except and finally arm folds on its own
// within it, one level below the block's line; endif and endtry close both. The depth
// never goes below zero, so a stray closer is ignored rather than pulling the rest of the
// document out of its blocks, and a block never closed runs to the end. A line's level is
// the lowest depth it reaches; it heads a fold when it ends deeper than that.
//
// After an edit only the changed lines are scanned again, and the lines after them while
// they start otherwise than before (inside a comment or not, after the end of the text or
// not); the
// levels of later lines are recomputed only while their starting depth differs from
// before, which for an edit that changes no block word means not at all.

#include <cstdint>
#include <string_view>
#include <vector>

#include "LineSource.h"
#include "MooLineScan.h"

namespace mooaids {

class FoldModel {
public:
  // Lines [first, last] whose level or header flag may have changed; empty when last < first.
  struct Changed {
    int first = 0;
    int last = -1;
    bool empty() const { return last < first; }
  };

  // Scans every line of `source`.
  void reset(const LineSource& source);
  // Scans every line of a whole text whose lines end at LF (the editor's buffer).
  void reset(std::string_view text);
  // The same in steps, so that a large text is summed up while the window goes on: begin()
  // forgets every line, and each scanMore() sums up at most `lines` further lines of
  // `text` (the whole text each time, unchanged since begin()). Until it answers true the
  // model holds the lines scanned so far, each with its level as it will stay; update()
  // needs the whole text scanned.
  void begin(int expectedLines = 0);
  bool scanMore(std::string_view text, int lines);
  bool complete() const { return FComplete; }
  // The `removed` lines from `first` on were replaced by `added` lines, which `source`
  // now holds (every other line is as before).
  Changed update(const LineSource& source, int first, int removed, int added);
  void clear();

  int lineCount() const { return int(FLines.size()); }
  // Blocks open around the line: the depth at its start, lowered by its own closers.
  int level(int line) const;
  // The depth at the start of the line.
  int startDepth(int line) const { return FStart[size_t(line)]; }
  // A block opens on the line and stays open after it.
  bool isHeader(int line) const { return FLines[size_t(line)].rise > 0; }
  bool hasBlockWords(int line) const { return FLines[size_t(line)].words; }
  // How the line starts: in code, inside a comment or after the end of the text.
  TextState entryState(int line) const {
    return line > 0 ? TextState(FLines[size_t(line - 1)].stateAfter) : TextState::Code;
  }
  // The last line of the fold that `header` heads: the lines after it that lie deeper.
  int foldEnd(int header) const;
  // The headers whose folds hold `line`, outermost first.
  std::vector<int> foldHeadersAround(int line) const;

private:
  // Four bytes a line: a million-line verb dump keeps its summary small.
  struct LineBlocks {
    std::uint16_t drop : 14 = 0;
    std::uint16_t stateAfter : 2 = 0;  // how the next line starts, a TextState
    std::uint16_t rise : 15 = 0;
    std::uint16_t words : 1 = 0;
    friend bool operator==(const LineBlocks&, const LineBlocks&) = default;
  };
  static_assert(sizeof(LineBlocks) == 4);
  static constexpr int MaxDrop = 0x3FFF;  // the most a line's drop counts
  static constexpr int MaxRise = 0x7FFF;  // the most a line's rise counts
  static LineBlocks summarise(std::string_view line, TextState entry);
  // Recomputes start depths from `line` on; stops at the first line from `stable` on
  // whose start depth stays the same. Answers the last line whose start depth changed.
  int propagate(int line, int stable);

  std::vector<LineBlocks> FLines;
  std::vector<std::int32_t> FStart;  // depth at the start of each line
  // Where scanMore() goes on: the offset of the next line, how it starts and at what depth.
  bool FComplete = true;
  size_t FScanPos = 0;
  TextState FScanState = TextState::Code;
  std::int32_t FScanDepth = 0;
};

}  // namespace mooaids
