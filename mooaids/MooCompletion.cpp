// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooCompletion.h"

#include <algorithm>
#include <unordered_set>

#include "MooBuiltins.h"
#include "MooLineScan.h"
#include "SynHighlighterLambdaMOOKeywords.h"

namespace mooaids {

namespace {

// Folds ASCII letters only and ignores the locale; bytes of 128 and up pass unchanged, so accented
// letters match only in the same case.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

// Folds byte by byte, without building copies; an empty prefix matches every word.
bool startsWithFolded(std::string_view word, std::string_view prefix) {
  if (word.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (lower(word[i]) != lower(prefix[i])) return false;
  return true;
}

}  // namespace

int wordStartBefore(std::string_view line, int caret) {
  // A caret outside the line counts as its nearest end. For "x = len" and caret 7 the loop steps
  // back over three letters and stops at the blank, giving 4.
  int start = std::clamp(caret, 0, int(line.size()));
  while (start > 0 && detail::isIdentifierChar(static_cast<unsigned char>(line[size_t(start - 1)])))
    --start;
  return start;
}

std::vector<std::string> documentWords(const LineSource& source, int skipLine, int skipStart,
                                       int skipEnd) {
  std::unordered_set<std::string> seen;
  std::vector<std::string> words;
  // Carried from line to line, so that words in a comment begun on an earlier line stay out.
  TextState state = TextState::Code;
  for (int i = 0; i < source.lineCount(); ++i) {
    const std::string_view line = source.line(i);
    LineTokenizer tokens(line, state);
    Token t;
    while (tokens.next(t)) {
      int start = t.start, length = t.length;
      // These tokens include their one-byte mark: ":go" at 4, length 3, becomes the name at 5,
      // length 2. A mark alone ends with length 0 and is dropped below.
      if (t.kind == TokenKind::Verb || t.kind == TokenKind::Property) {
        ++start;
        --length;
      } else if (t.kind != TokenKind::Word) {
        continue;
      }
      if (length <= 0 || (i == skipLine && start == skipStart && start + length == skipEnd))
        continue;
      // The line's text lives only until the next line is read: keep a copy.
      std::string word(line.substr(size_t(start), size_t(length)));
      // Spellings that differ in case both stay here; completionCandidates() merges them.
      if (seen.insert(word).second) words.push_back(std::move(word));
    }
    state = tokens.state();
  }
  return words;
}

std::vector<std::string> completionCandidates(std::string_view prefix,
                                              const std::vector<std::string>& documentWords) {
  std::vector<std::string> out;
  std::unordered_set<std::string> taken;  // folded
  auto offer = [&](std::string_view word) {
    if (!startsWithFolded(word, prefix)) return;
    // The first spelling offered wins, so the order of the three loops below matters.
    if (taken.insert(folded(word)).second) out.emplace_back(word);
  };
  for (const mooparser::BuiltinFunction& f : mooparser::builtinFunctions()) offer(f.name);
  // The highlighter's table: reserved words, type names, error codes, and as built-ins
  // both the functions (offered above already) and the built-in variables.
  for (const TMooKeyword& k : MooKeywords) offer(k.Word);
  for (const std::string& w : documentWords) offer(w);
  // Compares folded copies: "Zed" comes after "abs", where plain byte order would put it first.
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    const std::string fa = folded(a), fb = folded(b);
    return fa != fb ? fa < fb : a < b;
  });
  return out;
}

}  // namespace mooaids
