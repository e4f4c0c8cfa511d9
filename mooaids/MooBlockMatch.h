// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Matching block words: for the block word at a place in the document, the words of the
// same block (if, its elseif and else arms and its endif; try, except, finally, endtry;
// for/endfor, while/endwhile, fork/endfork), found by walking the block words around it
// with the nesting counted; words in comments do not count.

#include <vector>

#include "LineSource.h"
#include "MooLineScan.h"

namespace mooaids {

class FoldModel;

struct BlockWordPlace {
  int line = 0;
  int start = 0;
  int length = 0;
  BlockWord word = BlockWord::None;
  friend bool operator==(const BlockWordPlace&, const BlockWordPlace&) = default;
};

struct BlockMatch {
  // The block's words in document order, the one asked about among them; empty when no
  // block word stands at the place.
  std::vector<BlockWordPlace> words;
  // True when the block has both its opening and its closing word.
  bool complete = false;
};

// The block word that `column` (0-based byte index) touches on `line`: the caret stands
// inside the word or directly before or after it. None when there is none, or when the
// word lies in a comment. `folds`, when given, tells where comments run; else the lines
// before `line` are read for it.
BlockWordPlace blockWordAt(const LineSource& source, int line, int column,
                           const FoldModel* folds = nullptr);

// The block of the word at (line, column); words in comments are no block words.
// `folds`, when given, must describe `source`; the walk then passes over whole nested
// blocks and lines without block words unread.
BlockMatch matchBlock(const LineSource& source, int line, int column,
                      const FoldModel* folds = nullptr);

}  // namespace mooaids
