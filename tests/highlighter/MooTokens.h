// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the highlighter tests: scan a line through the base interface, as the
// editor does, and describe tokens compactly.

#include "SynHighlighterLambdaMOO.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct Tok {
  TMooTokenKind Kind;
  std::string Text;
  friend bool operator==(const Tok&, const Tok&) = default;
};

inline const char* KindName(TMooTokenKind kind) {
  static const char* const names[] = {"Builtin",  "BuiltinProp", "Escape", "Error", "MooTypes",
                                      "ObjectID", "Identifier",  "Key",    "Null",  "Space",
                                      "String",   "Other",       "Verb"};
  const auto n = static_cast<unsigned>(kind);
  return n < 13 ? names[n] : "?";
}

inline void PrintTo(const Tok& tok, std::ostream* os) {
  *os << KindName(tok.Kind) << "(\"";
  for (unsigned char c : tok.Text) {
    if (c >= 32 && c < 127 && c != '\\') {
      *os << static_cast<char>(c);
    } else {
      static const char hex[] = "0123456789abcdef";
      *os << "\\x" << hex[c >> 4] << hex[c & 15];
    }
  }
  *os << "\")";
}

// The tokens of one line, scanned from `state`, up to its end-of-line token (which is
// not included).
inline std::vector<Tok> ScanLine(TSynCustomHighlighter& hl, const std::string& line,
                                 std::uintptr_t state = 0) {
  std::vector<Tok> tokens;
  hl.SetLineState(state);
  hl.StartLine(line.c_str(), 0);
  while (!hl.AtLineEnd()) {
    tokens.push_back({static_cast<TMooTokenKind>(hl.TokenKind()), hl.TokenText()});
    hl.NextToken();
  }
  return tokens;
}
