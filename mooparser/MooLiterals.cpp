// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooLiterals.h"

#include "MooDiagnostics.h"
#include "MooLexer.h"

#include <charconv>
#include <span>

namespace mooparser::literals {

// Converts MOO literals between their spelling and their value, in both directions. The functions
// that read a token count on its shape, such as a leading '#' or the quotes around a string, and
// do not check it. Object numbers go through the integer functions, so "#007" is read as 7 and
// listed again as "#7". Nothing is kept between calls.
int32_t integerValue(std::string_view digits) {
  // The server adds digit by digit in a 32-bit int, which wraps.
  uint32_t n = 0;
  // Anything that is not a digit is skipped, so no digits at all give 0; "4294967295" wraps to -1.
  for (char c : digits)
    if (c >= '0' && c <= '9') n = n * 10u + static_cast<uint32_t>(c - '0');
  return static_cast<int32_t>(n);
}

double floatValue(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string integerText(int32_t value) {
  char buffer[16];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

std::string floatText(double value) {
  char buffer[40];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
  std::string text(buffer, end);
  // 3.0 is printed as "3" and becomes "3.0", while "1e+20" already shows an exponent and stays as
  // it is.
  if (text.find_first_of(".e") == std::string::npos)
    text += ".0";  // so that it reads back as a float
  return text;
}

int32_t objectNumber(std::string_view token) {
  const bool negative = token.size() > 1 && token[1] == '-';
  const int32_t n = integerValue(token.substr(negative ? 2 : 1));
  // Negating as unsigned keeps "#-2147483648" defined: its digits already wrap to the lowest
  // int32_t, which has no positive counterpart.
  return negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(n)) : n;
}

std::string objectText(std::string_view token) {
  std::string text(1, '#');
  return text += integerText(objectNumber(token));
}

std::string stringValue(std::string_view token) {
  std::string value;
  value.reserve(token.size());
  for (std::size_t i = 1; i + 1 < token.size(); ++i) {
    // The bound is tested again after this skip, so a backslash just before the last byte adds
    // nothing.
    if (token[i] == '\\') ++i;
    if (i + 1 < token.size()) value.push_back(token[i]);
  }
  return value;
}

std::string stringText(std::string_view value) {
  std::string text;
  text.reserve(value.size() + 2);
  text.push_back('"');
  for (char c : value) {
    if (c == '"' || c == '\\') text.push_back('\\');
    text.push_back(c);
  }
  text.push_back('"');
  return text;
}

std::string errorText(std::string_view token) {
  std::string text(token);
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

bool isPlainName(std::string_view value) {
  if (value.empty()) return false;
  // The lexer knows the reserved words; a plain name is one name token.
  MooDiagnostics diagnostics;
  const std::string_view line[] = {value};
  MooLexer lexer(std::span<const std::string_view>(line), 1, diagnostics);
  const Token t = lexer.next();
  // The length must cover the whole value: "a b" also starts with a name token, but one of length
  // 1 instead of 3.
  return t.kind == Tok::Ident && t.column == 0 && t.length == value.size();
}

}  // namespace mooparser::literals
