// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooLexer.h"

#include "MooDiagnostics.h"
#include "MooLexical.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace mooparser {

namespace {

// Turns lines of MOO code into tokens, one for each call of next(), which looks at the first byte
// or two after the blanks and hands over to the reader for that sort of token. FLine and FColumn
// form the one reading position: each reader leaves them just past what it took. Tokens pass
// through make(), which also remembers the kinds of the last three, so that checkIntegerRange()
// can tell a negative number from a subtraction. An open comment is kept in fields and read line
// by line from the loop in next(). Faults go to the diagnostics while a token still comes out.
bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isIdentStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isIdentChar(unsigned char c) { return isIdentStart(c) || isDigit(c); }

// The byte at `i`, or 0 past the end of the line.
unsigned char byteAt(std::string_view s, uint32_t i) {
  // The 0 past the end is no digit, letter or operator, so loops that look ahead stop at the
  // line's end without a bounds check of their own. The cast keeps bytes from 0x80 up positive for
  // the comparisons made on them.
  return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
}

// The error names share one kind, so telling E_PERM from E_TYPE takes the token's text.
struct Keyword {
  std::string_view word;
  Tok kind;
};

// Sorted by word, lower case.
constexpr std::array<Keyword, 35> kKeywords = {{
    {"any", Tok::Any},
    {"break", Tok::Break},
    {"continue", Tok::Continue},
    {"e_args", Tok::ErrorLit},
    {"e_div", Tok::ErrorLit},
    {"e_float", Tok::ErrorLit},
    {"e_invarg", Tok::ErrorLit},
    {"e_invind", Tok::ErrorLit},
    {"e_maxrec", Tok::ErrorLit},
    {"e_nacc", Tok::ErrorLit},
    {"e_none", Tok::ErrorLit},
    {"e_perm", Tok::ErrorLit},
    {"e_propnf", Tok::ErrorLit},
    {"e_quota", Tok::ErrorLit},
    {"e_range", Tok::ErrorLit},
    {"e_recmove", Tok::ErrorLit},
    {"e_type", Tok::ErrorLit},
    {"e_varnf", Tok::ErrorLit},
    {"e_verbnf", Tok::ErrorLit},
    {"else", Tok::Else},
    {"elseif", Tok::ElseIf},
    {"endfor", Tok::EndFor},
    {"endfork", Tok::EndFork},
    {"endif", Tok::EndIf},
    {"endtry", Tok::EndTry},
    {"endwhile", Tok::EndWhile},
    {"except", Tok::Except},
    {"finally", Tok::Finally},
    {"for", Tok::For},
    {"fork", Tok::Fork},
    {"if", Tok::If},
    {"in", Tok::In},
    {"return", Tok::Return},
    {"try", Tok::Try},
    {"while", Tok::While},
}};

Tok keywordKind(std::string_view word) {
  constexpr std::size_t kLongest = 9;  // "e_recmove"
  // This test also guards the buffer below, which holds just nine bytes: a longer word must not
  // reach the copying loop.
  if (word.size() < 2 || word.size() > kLongest) return Tok::Ident;
  char lower[kLongest];
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    lower[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  std::string_view key(lower, word.size());
  // The binary search relies on the table staying in byte order, where "_" comes before the
  // lower-case letters: "e_verbnf" stands before "else". A word put in the wrong place may not be
  // found and would then read as a name.
  auto it = std::lower_bound(kKeywords.begin(), kKeywords.end(), key,
                             [](const Keyword& k, std::string_view w) { return k.word < w; });
  return (it != kKeywords.end() && it->word == key) ? it->kind : Tok::Ident;
}

// A token after which a "-" subtracts rather than negates.
bool endsOperand(Tok kind) {
  // Keywords are not in the list, so the minus in "return -5" negates, while the one in "x - 5"
  // subtracts.
  switch (kind) {
    case Tok::Int:
    case Tok::Float:
    case Tok::Str:
    case Tok::Obj:
    case Tok::ErrorLit:
    case Tok::Ident:
    case Tok::RParen:
    case Tok::RBracket:
    case Tok::RBrace:
    // A quote closes a catch expression and "$" stands for the last index, as in "x[$ - 1]"; both
    // end a value.
    case Tok::Quote:
    case Tok::Dollar: return true;
    default: return false;
  }
}

// Length of the UTF-8 sequence at s[at] when it is a well-formed one, else 1,
// so that a message can quote a whole character in either encoding.
uint32_t characterLength(std::string_view s, uint32_t at) {
  unsigned char c = static_cast<unsigned char>(s[at]);
  uint32_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
  // A sequence cut off by the end of the line counts as one byte, which also keeps the loop below
  // inside the text.
  if (n == 1 || at + n > s.size()) return 1;
  for (uint32_t i = 1; i < n; ++i) {
    unsigned char d = static_cast<unsigned char>(s[at + i]);
    // A Latin-1 "é" (E9) before a space announces three bytes, but the space is no continuation
    // byte, so the length is 1. In UTF-8 (C3 A9) the length is 2.
    if (d < 0x80 || d > 0xBF) return 1;
  }
  return n;
}

}  // namespace

// The span and the reference own nothing: the lines and the diagnostics must outlive the lexer.
MooLexer::MooLexer(std::span<const std::string_view> lines, int32_t firstLineNumber,
                   MooDiagnostics& diagnostics)
    : FLines(lines), FFirstLineNumber(firstLineNumber), FDiagnostics(diagnostics) {}

void MooLexer::lineNumberOf(uint32_t lineIndex, int32_t& out) const {
  // Added in 64 bits, because int32_t plus uint32_t would be worked out unsigned. With a first
  // number of 1, index 0 gives 1.
  out = static_cast<int32_t>(static_cast<int64_t>(FFirstLineNumber) + lineIndex);
}

std::string_view MooLexer::text(const Token& token) const {
  // Eof has no text, and its line index can lie one past the last line.
  if (token.kind == Tok::Eof || token.lineIndex >= FLines.size()) return {};
  return FLines[token.lineIndex].substr(token.column, token.length);
}

// Builds a token on the current line and moves the reading position to `end`, which is exclusive:
// ">=" at column 3 has begin 3, end 5 and length 2. The readers of numbers, strings and objects
// pass an empty range first, then set the length and FColumn themselves once they know the end.
Token MooLexer::make(Tok kind, uint32_t begin, uint32_t end) {
  Token t;
  t.kind = kind;
  t.lineIndex = FLine;
  lineNumberOf(FLine, t.line);
  t.column = begin;
  t.length = end - begin;
  t.index = FTokenIndex++;
  // Must be worked out before FLastTokenLine changes. That field starts at -1, which no line index
  // equals, so the first token starts a line too.
  t.lineStart = FLastTokenLine != static_cast<int64_t>(FLine);
  FLastTokenLine = FLine;
  FColumn = end;
  // Shifted oldest first, or one kind would overwrite the next before it is saved.
  FKindTwoBack = FKindBeforeLast;
  FKindBeforeLast = FLastKind;
  FLastKind = kind;
  return t;
}

Token MooLexer::next() {
  for (;;) {
    // Tested again on each turn, since the steps below can end the text or pass the last line
    // without giving a token. Calling on after the end gives Eof again.
    if (FEnded || FLine >= FLines.size()) return endOfInput();
    // Comes before the blanks and tokens, because inside a comment nothing may be read as code.
    if (FInComment) {
      readComment();
      continue;
    }
    if (!skipBlanks()) continue;
    const std::string_view s = FLines[FLine];
    const uint32_t start = FColumn;
    const unsigned char c = byteAt(s, start);
    const unsigned char c2 = byteAt(s, start + 1);
    // Has to come before lexOperator(), which would make a slash and a star of it.
    if (c == '/' && c2 == '*') {
      openComment(start);
      continue;
    }
    if (c == lexical::kEndOfText) {
      reportEndOfText();
      continue;
    }
    if (isIdentStart(c)) return lexWord(start);
    // A dot starts a number only with a digit after it: ".5" is a float, ".." and ".name" go to
    // lexOperator().
    if (isDigit(c) || (c == '.' && isDigit(c2))) return lexNumber(start);
    if (c == '"') return lexString(start);
    if (c == '#') return lexObject(start);
    return lexOperator(start, c, c2);
  }
}

Token MooLexer::endOfInput() {
  if (FInComment) {
    // Cleared first, so that a further call of next() does not report the same comment twice.
    FInComment = false;
    int32_t at;
    lineNumberOf(FCommentLine, at);
    std::string text = "commentaar '/*' wordt nergens afgesloten met '*/'";
    if (FFalseCloseLength > 0) {
      int32_t falseAt;
      lineNumberOf(FFalseCloseLine, falseAt);
      text += " ('" + std::string(FFalseCloseLength - 1, '*') + "/' op regel " +
              std::to_string(falseAt) +
              " sluit het niet af: een even aantal sterren voor de '/' telt niet als '*/')";
    }
    FDiagnostics.add(at, text, FCommentColumn + 1, 2);
  }
  Token t;
  t.kind = Tok::Eof;
  // At the end of the text the server has counted the newline of the last line, so the
  // end lies on the line after it.
  t.lineIndex = FEnded ? FLine : static_cast<uint32_t>(FLines.size());
  lineNumberOf(t.lineIndex, t.line);
  t.index = FTokenIndex;
  t.lineStart = true;
  t.lexFault = FEnded;  // the 0xFF message already explains an early end
  return t;
}

// On false the position is already at the start of the next line, which may not exist, so the
// caller must go back to its bounds check before reading.
bool MooLexer::skipBlanks() {
  const std::string_view s = FLines[FLine];
  while (FColumn < s.size() && isSpace(static_cast<unsigned char>(s[FColumn]))) ++FColumn;
  if (FColumn < s.size()) return true;
  ++FLine;
  FColumn = 0;
  return false;
}

void MooLexer::openComment(uint32_t start) {
  FInComment = true;
  FCommentLine = FLine;
  FCommentColumn = start;
  // Each comment starts without a false close, so one from an earlier comment cannot turn up in
  // its message.
  FFalseCloseLength = 0;
  FColumn = start + 2;
}

void MooLexer::readComment() {
  // The body goes on after the "/*" on the comment's first line and at the start of
  // every later one.
  const lexical::CommentEnd comment = lexical::scanComment(FLines[FLine], FColumn);
  // Only the first false close is kept, as that is where the writer's idea of the comment and the
  // server's part ways.
  if (comment.falseCloseLength > 0 && FFalseCloseLength == 0) {
    FFalseCloseLine = FLine;
    FFalseCloseColumn = comment.falseClose;
    FFalseCloseLength = comment.falseCloseLength;
  }
  switch (comment.stop) {
    case lexical::Stop::Closed:
      // Set before endComment(), which uses FColumn as the comment's end.
      FColumn = comment.end;
      endComment();
      break;
    case lexical::Stop::EndOfText:
      FInComment = false;  // the server stops in the comment; one message is enough
      FColumn = comment.end;
      reportEndOfText();
      break;
    default:
      ++FLine;
      FColumn = 0;
      break;
  }
}

Token MooLexer::lexWord(uint32_t start) {
  const std::string_view s = FLines[FLine];
  uint32_t end = start + 1;
  while (end < s.size() && isIdentChar(static_cast<unsigned char>(s[end]))) ++end;
  // The whole word is looked up, so "iffy" is a name and not "if" with something after it.
  return make(keywordKind(s.substr(start, end - start)), start, end);
}

// Tries the two-byte operator before the one-byte one, so "<=" never comes out as "<" and "=". The
// text "===" gives "==" and then "=".
Token MooLexer::lexOperator(uint32_t start, unsigned char c, unsigned char c2) {
  auto two = [&](Tok kind) { return make(kind, start, start + 2); };
  auto one = [&](Tok kind) { return make(kind, start, start + 1); };
  switch (c) {
    case '=': return c2 == '=' ? two(Tok::EqEq) : c2 == '>' ? two(Tok::Arrow) : one(Tok::Assign);
    case '!': return c2 == '=' ? two(Tok::NotEq) : one(Tok::Bang);
    case '<': return c2 == '=' ? two(Tok::LessEq) : one(Tok::Less);
    case '>': return c2 == '=' ? two(Tok::GreaterEq) : one(Tok::Greater);
    // A single "&" becomes an Invalid token without a message from here.
    case '&': return c2 == '&' ? two(Tok::AndAnd) : one(Tok::Invalid);
    case '|': return c2 == '|' ? two(Tok::OrOr) : one(Tok::Pipe);
    case '.': return c2 == '.' ? two(Tok::DotDot) : one(Tok::Dot);
    case '+': return one(Tok::Plus);
    case '-': return one(Tok::Minus);
    case '*': return one(Tok::Star);
    case '/': return one(Tok::Slash);
    case '%': return one(Tok::Percent);
    case '^': return one(Tok::Caret);
    case '?': return one(Tok::Question);
    case ':': return one(Tok::Colon);
    case '[': return one(Tok::LBracket);
    case ']': return one(Tok::RBracket);
    case '(': return one(Tok::LParen);
    case ')': return one(Tok::RParen);
    case '{': return one(Tok::LBrace);
    case '}': return one(Tok::RBrace);
    case ',': return one(Tok::Comma);
    case ';': return one(Tok::Semicolon);
    case '@': return one(Tok::At);
    case '$': return one(Tok::Dollar);
    case '`': return one(Tok::Backquote);
    case '\'': return one(Tok::Quote);
    default:
      // Takes a whole UTF-8 character, so that one odd character gives one Invalid token and not
      // one for each byte.
      return make(Tok::Invalid, start,
                  start + (c >= 0x80 ? characterLength(FLines[FLine], start) : 1));
  }
}

Token MooLexer::lexNumber(uint32_t start) {
  // Made as an integer first: the kind the negation check remembers.
  Token t = make(Tok::Int, start, start);
  std::string_view s = FLines[FLine];
  auto at = [&](uint32_t i) { return byteAt(s, i); };
  uint32_t i = t.column;
  bool isFloat = false;
  bool malformed = false;
  while (isDigit(at(i))) ++i;
  // "1..2" is an integer and the range token; "1." and "1.5" are floats.
  if (at(i) == '.' && at(i + 1) != '.') {
    isFloat = true;
    ++i;
    while (isDigit(at(i))) ++i;
  }
  // The exponent alone makes a float, so "1e5" needs no dot. In "1e+" no digit follows, which
  // makes it malformed.
  if (at(i) == 'e' || at(i) == 'E') {
    isFloat = true;
    ++i;
    if (at(i) == '+' || at(i) == '-') ++i;
    if (!isDigit(at(i))) malformed = true;
    while (isDigit(at(i))) ++i;
  }
  if (malformed) {
    // Take the rest of the word along, so "1else" is one bad literal
    // rather than a bad literal followed by a stray name.
    while (isIdentChar(at(i))) ++i;
  }
  t.kind = isFloat ? Tok::Float : Tok::Int;
  t.length = i - t.column;
  FColumn = i;
  if (malformed) {
    t.lexFault = true;
    FDiagnostics.add(
        t.line,
        "ongeldig getal met drijvende komma '" + std::string(s.substr(t.column, t.length)) + "'",
        t.column + 1, t.length);
  } else if (isFloat) {
    std::string literal(s.substr(t.column, t.length));
    // strtod needs a closing NUL, which a view into the line lacks, hence the copy. A literal such
    // as 1e999 comes back infinite and is a fault; one too small to hold is not reported.
    double value = std::strtod(literal.c_str(), nullptr);
    if (std::isinf(value)) {
      t.lexFault = true;
      FDiagnostics.add(t.line, "getal met drijvende komma '" + literal + "' valt buiten het bereik",
                       t.column + 1, t.length);
    }
  } else {
    // Needs t.length set already, and the remembered kinds as make() left them above: the number
    // last, the token before it in FKindBeforeLast.
    checkIntegerRange(t);
  }
  return t;
}

Token MooLexer::lexString(uint32_t start) {
  Token t = make(Tok::Str, start, start);
  std::string_view s = FLines[FLine];
  const uint32_t size = static_cast<uint32_t>(s.size());
  const lexical::StringEnd string = lexical::scanString(s, start + 1);
  t.length = string.end - t.column;
  FColumn = string.end;
  // Only the first such byte in the string is reported, and as a warning: the token gets no
  // lexFault for it.
  if (string.firstHigh != lexical::kNone) {
    const uint32_t at = string.firstHigh;
    const uint32_t length = characterLength(s, at);
    FDiagnostics.add(t.line,
                     "waarschuwing: teken '" + std::string(s.substr(at, length)) +
                         "' in tekenreeks wordt door de server weggelaten",
                     at + 1, length);
  }
  if (string.stop == lexical::Stop::EndOfText) {
    t.lexFault = true;
    // The string token is still delivered; the next call of next() then finds FEnded set and gives
    // Eof.
    reportEndOfText();
  } else if (string.stop != lexical::Stop::Closed) {
    t.lexFault = true;
    // The string ends with the line; what follows on the line (after a
    // stray newline byte) belongs to it too.
    FColumn = size;
    t.length = size - t.column;
    FDiagnostics.add(t.line, "tekenreeks zonder afsluitend aanhalingsteken '\"'", t.column + 1,
                     t.length);
  }
  return t;
}

Token MooLexer::lexObject(uint32_t start) {
  Token t = make(Tok::Obj, start, start);
  std::string_view s = FLines[FLine];
  auto at = [&](uint32_t i) { return byteAt(s, i); };
  uint32_t i = t.column + 1;
  // The minus is part of the literal, so "#-1" is one token of length 3 and never reaches the
  // negation check.
  if (at(i) == '-') ++i;
  if (isDigit(at(i))) {
    while (isDigit(at(i))) ++i;
  } else {
    while (isIdentChar(at(i))) ++i;
    // Letters are taken along, so "#abc" is one bad token; a bare "#" has length 1.
    t.lexFault = true;
  }
  t.length = i - t.column;
  FColumn = i;
  if (t.lexFault)
    FDiagnostics.add(t.line,
                     "ongeldig objectnummer '" + std::string(s.substr(t.column, t.length)) +
                         "': na '#' horen cijfers, eventueel na een '-'",
                     t.column + 1, t.length);
  return t;
}

void MooLexer::endComment() {
  FInComment = false;
  int32_t at;
  lineNumberOf(FCommentLine, at);
  const std::string_view first = FLines[FCommentLine];
  // This warning takes the place of the general one below, so a closed comment gives one message.
  if (FFalseCloseLength > 0) {
    // "/* note **/ x = 1; /* other */": the server reads on to the next
    // "*/", and the code between is lost.
    int32_t falseAt;
    lineNumberOf(FFalseCloseLine, falseAt);
    int32_t closeAt;
    lineNumberOf(FLine, closeAt);
    FDiagnostics.add(falseAt,
                     "waarschuwing: '" + std::string(FFalseCloseLength - 1, '*') +
                         "/' sluit het commentaar niet af (een even aantal sterren voor de "
                         "'/' telt niet als '*/'); wat erna komt tot de '*/' op regel " +
                         std::to_string(closeAt) + " is ook commentaar, code incluis",
                     FFalseCloseColumn + 1, FFalseCloseLength);
    return;
  }
  // The server drops comments when it compiles; the next listing lacks them.
  const uint32_t end = FLine == FCommentLine ? FColumn : static_cast<uint32_t>(first.size());
  FDiagnostics.add(at,
                   "waarschuwing: commentaar tussen '/*' en '*/' bewaart de server niet: bij "
                   "de volgende @list is het weg (een tekenreeks als opdracht, \"...\";, "
                   "blijft wel staan)",
                   FCommentColumn + 1, end - FCommentColumn);
}

void MooLexer::checkIntegerRange(const Token& t) {
  // The server adds up the digits in a 32-bit integer and lets it wrap; a minus
  // directly before the number is folded into it afterwards. The value is kept
  // exactly only within the 32-bit range, where -2147483648 fits too.
  const bool negative = FKindBeforeLast == Tok::Minus && !endsOperand(FKindTwoBack);
  const std::string_view digits = FLines[t.lineIndex].substr(t.column, t.length);
  uint64_t value = 0;
  bool huge = false;
  for (char d : digits) {
    // Tested before multiplying and never reset: once past 64 bits the value may wrap to a small
    // number that would pass the limit.
    huge = huge || value > (UINT64_MAX - 9) / 10;
    // Past 64 bits the low 32 still come out as the server's.
    value = value * 10 + static_cast<uint64_t>(d - '0');
  }
  const uint64_t limit = negative ? 2147483648u : 2147483647u;
  if (!huge && value <= limit) return;
  // Keeping the low 32 bits gives what is stored: 4294967297 becomes 1 and 2147483648 becomes
  // -2147483648. With a minus, 2147483649 turns into 2147483647.
  uint32_t wrapped = static_cast<uint32_t>(value);
  if (negative) wrapped = 0u - wrapped;
  const int64_t stored = static_cast<int32_t>(wrapped);
  FDiagnostics.add(
      t.line,
      negative
          ? "waarschuwing: getal -" + std::string(digits) +
                " is kleiner dan -2147483648; de server bewaart het als " + std::to_string(stored)
          : "waarschuwing: getal " + std::string(digits) +
                " is groter dan 2147483647; de server bewaart het als " + std::to_string(stored),
      t.column + 1, t.length);
}

void MooLexer::reportEndOfText() {
  int32_t line;
  lineNumberOf(FLine, line);
  FDiagnostics.add(line,
                   "teken 0xFF geldt voor de server als einde van de code; "
                   "wat erna komt wordt genegeerd");
  // Makes the next turn of next() return Eof, whatever is left on this line or after it.
  FEnded = true;
}

}  // namespace mooparser
