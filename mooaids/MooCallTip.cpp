// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooCallTip.h"

#include <algorithm>
#include <vector>

#include "MooLineScan.h"

namespace mooaids {

namespace {

struct Frame {
  char bracket = '(';
  int paren = 0;
  const mooparser::BuiltinFunction* function = nullptr;
  int nameStart = 0;
  int argument = 0;
};

char closerOf(char opener) { return opener == '(' ? ')' : opener == '[' ? ']' : '}'; }

}  // namespace

CallContext callContextAt(std::string_view line, int caret, TextState entry) {
  if (caret < 0) return {};
  if (size_t(caret) < line.size()) line = line.substr(0, size_t(caret));
  std::vector<Frame> frames;
  // The last word seen, when nothing but blanks followed it: a "(" after it is its call.
  Token word{};
  bool wordPending = false;
  bool afterDot = false;  // the word followed a "." (a property name, not a function)
  bool dotPending = false;
  LineTokenizer tokens(line, entry);
  Token t;
  while (tokens.next(t)) {
    const char c = line[size_t(t.start)];
    // A comment stands between tokens as blanks do.
    const bool blank = t.kind == TokenKind::Comment ||
                       (t.kind == TokenKind::Other && static_cast<unsigned char>(c) <= 32);
    if (blank) continue;
    if (t.kind == TokenKind::Word) {
      word = t;
      wordPending = true;
      afterDot = dotPending;
      dotPending = false;
      continue;
    }
    const bool callParen = c == '(' && t.kind == TokenKind::Other && wordPending && !afterDot;
    wordPending = false;
    dotPending = t.kind == TokenKind::Other && c == '.';
    if (t.kind != TokenKind::Other) continue;
    switch (c) {
      case '(':
      case '[':
      case '{': {
        Frame f{c, t.start};
        if (callParen) {
          f.function = mooparser::findBuiltin(line.substr(size_t(word.start), size_t(word.length)));
          f.nameStart = word.start;
        }
        frames.push_back(f);
        break;
      }
      case ')':
      case ']':
      case '}':
        // A closer that matches nothing open is a typing slip; it closes nothing.
        if (!frames.empty() && closerOf(frames.back().bracket) == c) frames.pop_back();
        break;
      case ',':
        if (!frames.empty()) ++frames.back().argument;
        break;
      default: break;
    }
  }
  // A caret inside a comment, or after the end of the text, is in no call.
  if (tokens.state() != TextState::Code) return {};
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    if (it->bracket == '(' && it->function)
      return CallContext{it->function, it->nameStart, it->paren, it->argument};
  }
  return {};
}

CallTip callTip(const mooparser::BuiltinFunction& function, int argument) {
  CallTip tip;
  tip.text.append(function.name).append("(");
  const int base = int(tip.text.size());
  tip.text.append(function.arguments).append(")");

  // The places of the argument names in the list; "..." repeats the one before it.
  struct Place {
    int start;
    int end;
  };
  std::vector<Place> names;
  int repeatsFrom = -1;
  const std::string_view args = function.arguments;
  for (size_t i = 0; i < args.size();) {
    const char c = args[i];
    if (c == '[' || c == ']' || c == ',' || c == ' ') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < args.size() && args[end] != ',' && args[end] != ' ' && args[end] != '[' &&
           args[end] != ']')
      ++end;
    if (args.substr(i, end - i) == "...") {
      repeatsFrom = int(names.size());
      // Alone, "..." stands for the arguments themselves.
      if (names.empty()) names.push_back({base + int(i), base + int(end)});
    } else {
      names.push_back({base + int(i), base + int(end)});
    }
    i = end;
  }
  int index = argument;
  if (index >= int(names.size()) && repeatsFrom >= 0) index = std::max(0, repeatsFrom - 1);
  if (argument >= 0 && index < int(names.size())) {
    tip.highlightStart = names[size_t(index)].start;
    tip.highlightEnd = names[size_t(index)].end;
  }
  if (!function.description.empty()) tip.text.append("\n").append(function.description);
  return tip;
}

}  // namespace mooaids
