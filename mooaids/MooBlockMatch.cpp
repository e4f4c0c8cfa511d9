// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooBlockMatch.h"

#include <algorithm>

#include "MooFoldModel.h"

namespace mooaids {

namespace {

// How lines start (inside a comment or not): from the fold model when it describes the
// document, else read once from the document's start.
class CommentStates {
public:
  CommentStates(const LineSource& source, const FoldModel* folds)
      : FFolds(folds && folds->lineCount() == source.lineCount() ? folds : nullptr) {
    if (!FFolds) FStates = lineStates(source, source.lineCount());
  }
  const FoldModel* folds() const { return FFolds; }
  TextState at(int line) const { return FFolds ? FFolds->entryState(line) : FStates[size_t(line)]; }

private:
  const FoldModel* FFolds;
  std::vector<TextState> FStates;
};

// Walks the block words of the document one by one, forwards or backwards, from a
// given word (not included), with the caller's count of fold levels entered on the way
// (see blockLevels).
class WordWalker {
public:
  WordWalker(const LineSource& source, const CommentStates& comments, BlockWordPlace from,
             bool forward)
      : FSource(source),
        FComments(comments),
        FFolds(comments.folds()),
        FForward(forward),
        FLine(from.line) {
    load(FLine);
    // Position just beyond the starting word in the walking direction.
    auto it = std::find_if(FWords.begin(), FWords.end(),
                           [&](const BlockWordPlace& w) { return w.start == from.start; });
    FIndex = int(it - FWords.begin()) + (forward ? 1 : -1);
  }

  // The next word; `nested` (blocks entered and not left) is kept up to date across lines
  // that are skipped.
  bool next(BlockWordPlace& word, int& nested) {
    while (FIndex < 0 || FIndex >= int(FWords.size())) {
      if (!advance(nested)) return false;
      load(FLine);
      FIndex = FForward ? 0 : int(FWords.size()) - 1;
    }
    word = FWords[size_t(FIndex)];
    FIndex += FForward ? 1 : -1;
    return true;
  }

private:
  // Moves to the next line that may hold a word that counts. With the fold levels, lines
  // inside a block entered on the way are passed without reading them: the level where
  // the count would drop back to zero is known, and every line that stays above it
  // only opens and closes blocks within.
  bool advance(int& nested) {
    const int count = FSource.lineCount();
    const int step = FForward ? 1 : -1;
    if (!FFolds) {
      FLine += step;
      return FLine >= 0 && FLine < count;
    }
    // The depth at the boundary just crossed: the start of the next line going forwards,
    // the start of the line just left going backwards.
    const int boundary = FForward ? FLine + 1 : FLine;
    if (boundary >= count) return false;
    const int depth = FFolds->startDepth(boundary);
    const int floor = depth - nested;
    FLine += step;
    while (FLine >= 0 && FLine < count &&
           (nested > 0 ? FFolds->level(FLine) > floor : !FFolds->hasBlockWords(FLine)))
      FLine += step;
    if (FLine < 0 || FLine >= count) return false;
    // The count where the line is entered: at its start going forwards, at its end
    // (the next line's start) going backwards.
    if (nested > 0) nested = FFolds->startDepth(FForward ? FLine : FLine + 1) - floor;
    return true;
  }

  void load(int line) {
    FWords.clear();
    scanCodeBlockWords(FSource.line(line), FComments.at(line), [&](const BlockWordHit& hit) {
      FWords.push_back(BlockWordPlace{line, hit.start, hit.length, hit.word});
    });
  }

  const LineSource& FSource;
  const CommentStates& FComments;
  const FoldModel* FFolds;
  bool FForward;
  int FLine;
  int FIndex = 0;
  std::vector<BlockWordPlace> FWords;
};

}  // namespace

namespace {

BlockWordPlace wordAt(const LineSource& source, int line, int column, TextState entry) {
  BlockWordPlace found;
  scanCodeBlockWords(source.line(line), entry, [&](const BlockWordHit& hit) {
    // A word the caret stands in wins over one it only touches from the right.
    if (column >= hit.start && column <= hit.start + hit.length &&
        (found.word == BlockWord::None || column < hit.start + hit.length))
      found = BlockWordPlace{line, hit.start, hit.length, hit.word};
  });
  return found;
}

}  // namespace

BlockWordPlace blockWordAt(const LineSource& source, int line, int column, const FoldModel* folds) {
  if (line < 0 || line >= source.lineCount()) return {};
  const TextState entry = folds && folds->lineCount() == source.lineCount()
                              ? folds->entryState(line)
                              : lineStates(source, line + 1)[size_t(line)];
  return wordAt(source, line, column, entry);
}

BlockMatch matchBlock(const LineSource& source, int line, int column, const FoldModel* skip) {
  BlockMatch result;
  if (line < 0 || line >= source.lineCount()) return result;
  const CommentStates comments(source, skip);
  const BlockWordPlace at = wordAt(source, line, column, comments.at(line));
  if (at.word == BlockWord::None) return result;
  const BlockWord family = blockFamily(at.word);

  // Back to the word that opens the block, collecting the arms passed on the way.
  std::vector<BlockWordPlace> before;
  BlockWordPlace opener = at;
  bool opened = blockRole(at.word) == BlockRole::Open;
  if (!opened) {
    WordWalker back(source, comments, at, false);
    int nested = 0;
    BlockWordPlace w;
    while (back.next(w, nested)) {
      const BlockRole role = blockRole(w.word);
      if (role == BlockRole::Close) {
        nested += blockLevels(w.word);
      } else if (role == BlockRole::Open && nested > 0) {
        nested = std::max(0, nested - blockLevels(w.word));
      } else if (nested == 0) {
        // A word of another block at this level: ours has no opener.
        if (blockFamily(w.word) != family) break;
        if (role == BlockRole::Open) {
          opener = w;
          opened = true;
          break;
        }
        before.push_back(w);
      }
    }
  }

  // On from the word to the one that closes the block, collecting the arms after it.
  std::vector<BlockWordPlace> after;
  bool closed = blockRole(at.word) == BlockRole::Close;
  if (!closed) {
    WordWalker ahead(source, comments, at, true);
    int nested = 0;
    BlockWordPlace w;
    while (ahead.next(w, nested)) {
      const BlockRole role = blockRole(w.word);
      if (role == BlockRole::Open) {
        nested += blockLevels(w.word);
      } else if (role == BlockRole::Close && nested > 0) {
        nested = std::max(0, nested - blockLevels(w.word));
      } else if (nested == 0) {
        // A closer of another block at this level ends an enclosing block: ours stays open.
        if (blockFamily(w.word) != family) {
          if (role == BlockRole::Close) break;
          continue;
        }
        after.push_back(w);
        if (role == BlockRole::Close) {
          closed = true;
          break;
        }
      }
    }
  }

  if (opened && !(opener == at)) result.words.push_back(opener);
  result.words.insert(result.words.end(), before.rbegin(), before.rend());
  result.words.push_back(at);
  result.words.insert(result.words.end(), after.begin(), after.end());
  result.complete = opened && closed;
  return result;
}

}  // namespace mooaids
