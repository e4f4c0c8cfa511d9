// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Literals as the LambdaMOO 1.8.3 server reads and lists them. Locale-free:
// the editor runs with the user's locale, whose decimal comma must not leak
// into MOO code.
namespace mooparser::literals {

// The value the server stores for the digits of an integer literal or an
// object number: the decimal value modulo 2^32, as a signed 32-bit number.
int32_t integerValue(std::string_view digits);
// The value of a floating-point literal ("1.5", "1.", ".5", "1e10").
double floatValue(std::string_view text);

std::string integerText(int32_t value);
// Fifteen significant digits; ".0" added when neither a point nor an exponent shows.
std::string floatText(double value);
// TOKEN is an object literal as typed ("#12", "#-1", "#007").
std::string objectText(std::string_view token);
int32_t objectNumber(std::string_view token);
// The characters a string literal stands for: a backslash keeps the next one.
std::string stringValue(std::string_view token);
// VALUE in double quotes, '"' and '\' escaped.
std::string stringText(std::string_view value);
// An error code in upper case ("e_perm" -> "E_PERM").
std::string errorText(std::string_view token);
// A name the server prints without quotes after '.' or ':': letters, digits
// and '_', not starting with a digit, not a reserved word.
bool isPlainName(std::string_view value);

}  // namespace mooparser::literals
