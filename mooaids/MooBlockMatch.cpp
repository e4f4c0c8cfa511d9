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
      : folds_(folds && folds->lineCount() == source.lineCount() ? folds : nullptr) {
    if (!folds_) states_ = lineStates(source, source.lineCount());
  }
  const FoldModel* folds() const { return folds_; }
  TextState at(int line) const {
    return folds_ ? folds_->entryState(line) : states_[size_t(line)];
  }

private:
  const FoldModel* folds_;
  std::vector<TextState> states_;
};

// Walks the block words of the document one by one, forwards or backwards, from a
// given word (not included), with the caller's count of fold levels entered on the way
// (see blockLevels).
class WordWalker {
public:
  WordWalker(const LineSource& source, const CommentStates& comments, BlockWordPlace from,
             bool forward)
      : source_(source), comments_(comments), folds_(comments.folds()), forward_(forward),
        line_(from.line) {
    load(line_);
    // Position just beyond the starting word in the walking direction.
    auto it = std::find_if(words_.begin(), words_.end(),
                           [&](const BlockWordPlace& w) { return w.start == from.start; });
    index_ = int(it - words_.begin()) + (forward ? 1 : -1);
  }

  // The next word; `nested` (blocks entered and not left) is kept up to date across lines
  // that are skipped.
  bool next(BlockWordPlace& word, int& nested) {
    while (index_ < 0 || index_ >= int(words_.size())) {
      if (!advance(nested)) return false;
      load(line_);
      index_ = forward_ ? 0 : int(words_.size()) - 1;
    }
    word = words_[size_t(index_)];
    index_ += forward_ ? 1 : -1;
    return true;
  }

private:
  // Moves to the next line that may hold a word that counts. With the fold levels, lines
  // inside a block entered on the way are passed without reading them: the level where
  // the count would drop back to zero is known, and every line that stays above it
  // only opens and closes blocks within.
  bool advance(int& nested) {
    const int count = source_.lineCount();
    const int step = forward_ ? 1 : -1;
    if (!folds_) {
      line_ += step;
      return line_ >= 0 && line_ < count;
    }
    // The depth at the boundary just crossed: the start of the next line going forwards,
    // the start of the line just left going backwards.
    const int boundary = forward_ ? line_ + 1 : line_;
    if (boundary >= count) return false;
    const int depth = folds_->startDepth(boundary);
    const int floor = depth - nested;
    line_ += step;
    while (line_ >= 0 && line_ < count &&
           (nested > 0 ? folds_->level(line_) > floor : !folds_->hasBlockWords(line_)))
      line_ += step;
    if (line_ < 0 || line_ >= count) return false;
    // The count where the line is entered: at its start going forwards, at its end
    // (the next line's start) going backwards.
    if (nested > 0) nested = folds_->startDepth(forward_ ? line_ : line_ + 1) - floor;
    return true;
  }

  void load(int line) {
    words_.clear();
    scanCodeBlockWords(source_.line(line), comments_.at(line), [&](const BlockWordHit& hit) {
      words_.push_back(BlockWordPlace{line, hit.start, hit.length, hit.word});
    });
  }

  const LineSource& source_;
  const CommentStates& comments_;
  const FoldModel* folds_;
  bool forward_;
  int line_;
  int index_ = 0;
  std::vector<BlockWordPlace> words_;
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
