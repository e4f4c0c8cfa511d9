// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mooparser {

// A verb laid out as the server will list it, or why it cannot be.
struct MooFormatted {
  bool ok = false;
  // The whole text, every line ending in '\n'; empty when not ok.
  std::string text;
  // When not ok: the first fault, "Regel N: ...", and its line (from 1).
  std::string fault;
  int32_t faultLine = 0;
  // Where each statement, clause word and comment went: pairs of its line in
  // the given text and its line in the result (both from 0), in result order.
  struct Place {
    int32_t from;
    int32_t to;
  };
  std::vector<Place> places;
};

// Takes a formatted verb line by line, as the formatter writes it.
class MooFormatSink {
public:
  // One line of the result, without its break. FROM: the line of the given text (from
  // 0) whose statement, clause word or comment it holds, or -1 (a comment's later lines).
  virtual void line(std::string_view text, int32_t from) = 0;

protected:
  ~MooFormatSink() = default;
};

// Formats LambdaMOO verb code byte for byte as a LambdaMOO 1.8.3 server lists
// it after compiling it (the listing of @list), keeping what the server would
// drop but the user wrote: /* */ comments go each on a line of its own, at the
// indentation of what follows them, in their order. A local-edit file keeps
// its "@program" first line and its "." last line. Code with a fault is not
// formatted. Formatting a result again gives the same result, but where the
// server's own listing does not read back as itself: "(-1).p = 2" lists as
// "-1 .p = 2", which does not compile; "-(-2147483648)[1]" gains a '-' with each
// listing (the minus folds into the number, and -2147483648 has no positive
// twin); and a float that prints as 17 digits at the edge of the range, such as
// 1.7976931348623157e308, lists as a value that reads back out of range.
class MooFormatter {
public:
  // A file's text cut into lines as the editor reads it: a line ends at CR, LF or
  // NUL, and one CR, then one LF, then one NUL together end one line ("\r\n" is
  // one break, "\n\n" two); after the last break there is a last line only when
  // something follows it. The lines point into TEXT.
  static std::vector<std::string_view> linesOf(std::string_view text);

  // FULLY_PARENTHESIZED gives the server's listing with parentheses around
  // every operand of an operator, which reads back as the same program.
  static MooFormatted format(const std::vector<std::string_view>& lines,
                             bool fullyParenthesized = false);

  // The same, the result's lines written to SINK as each statement is read, which
  // keeps no more of the program than its largest statement: the outcome's text and
  // places stay empty. When the outcome is not ok, SINK may have had lines of a result
  // that is none, to be dropped.
  static MooFormatted format(const std::vector<std::string_view>& lines, MooFormatSink& sink,
                             bool fullyParenthesized = false);

  // The same result from the tree of the whole program at once: the way the listing
  // was first made, kept to check the statement-by-statement one against.
  static MooFormatted formatWholeTree(const std::vector<std::string_view>& lines,
                                      bool fullyParenthesized = false);

private:
  // The result with its text and places, collected from the sink.
  static MooFormatted collected(const std::vector<std::string_view>& lines, bool fullyParenthesized,
                                bool wholeTree);
  static MooFormatted guarded(const std::vector<std::string_view>& lines, MooFormatSink& sink,
                              bool fullyParenthesized, bool wholeTree);
};

}  // namespace mooparser
