#include "MooBlockMatch.h"

#include <algorithm>

#include "MooFoldModel.h"

namespace mooaids {

namespace {

// Walks the block words of the document one by one, forwards or backwards, from a
// given word (not included).
class WordWalker {
public:
  WordWalker(const LineSource& source, const FoldModel* skip, BlockWordPlace from, bool forward)
      : source_(source), skip_(skip), forward_(forward), line_(from.line) {
    load(line_);
    // Position just beyond the starting word in the walking direction.
    auto it = std::find_if(words_.begin(), words_.end(),
                           [&](const BlockWordPlace& w) { return w.start == from.start; });
    index_ = int(it - words_.begin()) + (forward ? 1 : -1);
  }

  bool next(BlockWordPlace& word) {
    while (index_ < 0 || index_ >= int(words_.size())) {
      line_ += forward_ ? 1 : -1;
      if (line_ < 0 || line_ >= source_.lineCount()) return false;
      if (skip_ && line_ < skip_->lineCount() && !skip_->hasBlockWords(line_)) continue;
      load(line_);
      index_ = forward_ ? 0 : int(words_.size()) - 1;
    }
    word = words_[size_t(index_)];
    index_ += forward_ ? 1 : -1;
    return true;
  }

private:
  void load(int line) {
    words_.clear();
    scanBlockWords(source_.line(line), [&](const BlockWordHit& hit) {
      words_.push_back(BlockWordPlace{line, hit.start, hit.length, hit.word});
    });
  }

  const LineSource& source_;
  const FoldModel* skip_;
  bool forward_;
  int line_;
  int index_ = 0;
  std::vector<BlockWordPlace> words_;
};

}  // namespace

BlockWordPlace blockWordAt(const LineSource& source, int line, int column) {
  BlockWordPlace found;
  if (line < 0 || line >= source.lineCount()) return found;
  scanBlockWords(source.line(line), [&](const BlockWordHit& hit) {
    // A word the caret stands in wins over one it only touches from the right.
    if (column >= hit.start && column <= hit.start + hit.length &&
        (found.word == BlockWord::None || column < hit.start + hit.length))
      found = BlockWordPlace{line, hit.start, hit.length, hit.word};
  });
  return found;
}

BlockMatch matchBlock(const LineSource& source, int line, int column, const FoldModel* skip) {
  BlockMatch result;
  const BlockWordPlace at = blockWordAt(source, line, column);
  if (at.word == BlockWord::None) return result;
  const BlockWord family = blockFamily(at.word);

  // Back to the word that opens the block, collecting the arms passed on the way.
  std::vector<BlockWordPlace> before;
  BlockWordPlace opener = at;
  bool opened = blockRole(at.word) == BlockRole::Open;
  if (!opened) {
    WordWalker back(source, skip, at, false);
    int nested = 0;
    BlockWordPlace w;
    while (back.next(w)) {
      const BlockRole role = blockRole(w.word);
      if (role == BlockRole::Close) {
        ++nested;
      } else if (role == BlockRole::Open && nested > 0) {
        --nested;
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
    WordWalker ahead(source, skip, at, true);
    int nested = 0;
    BlockWordPlace w;
    while (ahead.next(w)) {
      const BlockRole role = blockRole(w.word);
      if (role == BlockRole::Open) {
        ++nested;
      } else if (role == BlockRole::Close && nested > 0) {
        --nested;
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
