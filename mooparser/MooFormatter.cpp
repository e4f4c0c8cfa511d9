// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooFormatter.h"

#include "LargeStack.h"
#include "MooCommentFinder.h"
#include "MooSyntaxTree.h"
#include "MooUnparser.h"
#include "MooValidator.h"

#include <algorithm>
#include <span>

namespace mooparser {

namespace {

bool before(uint32_t line, uint32_t column, uint32_t otherLine, uint32_t otherColumn) {
  return line < otherLine || (line == otherLine && column < otherColumn);
}

// Writes the result line by line and notes where each source line went.
class Output {
public:
  explicit Output(MooFormatted& result) : FResult(result) {}

  void line(std::string_view text, int32_t from) {
    if (from >= 0) FResult.places.push_back(MooFormatted::Place{from, FLines});
    FResult.text.append(text);
    FResult.text.push_back('\n');
    ++FLines;
  }

private:
  MooFormatted& FResult;
  int32_t FLines = 0;
};

// A comment on lines of its own: its first line indented like what follows
// it, the lines after that as they were, since they are its text.
void writeComment(Output& out, std::span<const std::string_view> code, const MooComment& c,
                  uint32_t indent, int32_t offset) {
  const std::string pad(indent, ' ');
  for (uint32_t l = c.line; l <= c.endLine; ++l) {
    const std::string_view s = code[l];
    const std::size_t from = l == c.line ? c.column : 0;
    const std::size_t to = l == c.endLine ? c.endColumn : s.size();
    std::string text = l == c.line ? pad : std::string();
    text.append(s.substr(from, to - from));
    out.line(text, l == c.line ? static_cast<int32_t>(l) + offset : -1);
  }
}

}  // namespace

std::vector<std::string_view> MooFormatter::linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != '\0') ++end;
    lines.push_back(text.substr(i, end - i));
    i = end;
    for (char c : {'\r', '\n', '\0'})
      if (i < text.size() && text[i] == c) ++i;
  }
  return lines;
}

MooFormatted MooFormatter::format(const std::vector<std::string_view>& lines,
                                  bool fullyParenthesized) {
  MooFormatted result;
  try {
    RunOnLargeStack([&] { result = formatted(lines, fullyParenthesized); });
  } catch (const std::exception&) {
    // Out of memory, most likely: say so and leave the text as it is.
    result = MooFormatted{};
    result.fault = "de code kon niet worden opgemaakt: te weinig geheugen";
  }
  return result;
}

MooFormatted MooFormatter::formatted(const std::vector<std::string_view>& lines,
                                     bool fullyParenthesized) {
  MooFormatted result;
  MooSyntaxTree tree;
  for (const MooMessage& m : ValidateMooPlaced(lines, &tree)) {
    if (!m.warning) {
      result.fault = m.text;
      result.faultLine = m.line;
      return result;
    }
  }

  const MooCodeRange range = codeRangeOf(lines);
  const std::span<const std::string_view> code(lines.data() + range.first, range.end - range.first);
  const int32_t offset = static_cast<int32_t>(range.first);
  const std::vector<MooComment> comments = MooCommentFinder::find(code);
  const std::vector<ListedLine> listed = MooUnparser(tree, fullyParenthesized).listing();

  Output out(result);
  if (range.first > 0) out.line(lines[0], 0);
  std::size_t next = 0;  // the first comment not yet written
  for (const ListedLine& l : listed) {
    const uint32_t commentIndent = l.closes ? l.indent + 2 : l.indent;
    while (next < comments.size() &&
           before(comments[next].line, comments[next].column, l.line, l.column))
      writeComment(out, code, comments[next++], commentIndent, offset);
    out.line(std::string(l.indent, ' ') + l.text, static_cast<int32_t>(l.line) + offset);
  }
  while (next < comments.size()) writeComment(out, code, comments[next++], 0, offset);
  for (std::size_t i = range.end; i < lines.size(); ++i)
    out.line(lines[i], static_cast<int32_t>(i));
  result.ok = true;
  return result;
}

}  // namespace mooparser
