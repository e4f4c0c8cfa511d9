// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooFormatter.h"

#include "LargeStack.h"
#include "MooCommentFinder.h"
#include "MooSyntaxTree.h"
#include "MooUnparser.h"
#include "MooValidator.h"

#include <algorithm>
#include <optional>
#include <span>

namespace mooparser {

namespace {

bool before(uint32_t line, uint32_t column, uint32_t otherLine, uint32_t otherColumn) {
  return line < otherLine || (line == otherLine && column < otherColumn);
}

// The result as one text and its places, for callers that want it whole.
class Collected final : public MooFormatSink {
public:
  explicit Collected(MooFormatted& result) : FResult(result) {}

  void line(std::string_view text, int32_t from) override {
    if (from >= 0) FResult.places.push_back(MooFormatted::Place{from, FLines});
    FResult.text.append(text);
    FResult.text.push_back('\n');
    ++FLines;
  }

private:
  MooFormatted& FResult;
  int32_t FLines = 0;
};

// Puts the listed lines and the comments together in the order of the text and writes
// them, with the lines around the code, to the sink.
class Writer {
public:
  Writer(const std::vector<std::string_view>& lines, MooFormatSink& sink)
      : FLines(lines),
        FRange(codeRangeOf(lines)),
        FSink(sink),
        FCode(lines.data() + FRange.first, FRange.end - FRange.first),
        FOffset(static_cast<int32_t>(FRange.first)),
        FComments(MooCommentFinder::find(FCode)) {
    if (FRange.first > 0) FSink.line(FLines[0], 0);
  }

  void listed(const std::vector<ListedLine>& listed) {
    for (const ListedLine& l : listed) {
      const uint32_t commentIndent = l.closes ? l.indent + 2 : l.indent;
      while (FNext < FComments.size() &&
             before(FComments[FNext].line, FComments[FNext].column, l.line, l.column))
        comment(FComments[FNext++], commentIndent);
      FText.assign(l.indent, ' ');
      FText += l.text;
      FSink.line(FText, static_cast<int32_t>(l.line) + FOffset);
    }
  }

  void finish() {
    while (FNext < FComments.size()) comment(FComments[FNext++], 0);
    for (std::size_t i = FRange.end; i < FLines.size(); ++i)
      FSink.line(FLines[i], static_cast<int32_t>(i));
  }

private:
  // A comment on lines of its own: its first line indented like what follows it, the
  // lines after that as they were, since they are its text.
  void comment(const MooComment& c, uint32_t indent) {
    for (uint32_t l = c.line; l <= c.endLine; ++l) {
      const std::string_view s = FCode[l];
      const std::size_t from = l == c.line ? c.column : 0;
      const std::size_t to = l == c.endLine ? c.endColumn : s.size();
      FText.assign(l == c.line ? indent : 0, ' ');
      FText.append(s.substr(from, to - from));
      FSink.line(FText, l == c.line ? static_cast<int32_t>(l) + FOffset : -1);
    }
  }

  const std::vector<std::string_view>& FLines;
  const MooCodeRange FRange;
  MooFormatSink& FSink;
  const std::span<const std::string_view> FCode;
  const int32_t FOffset;
  const std::vector<MooComment> FComments;
  std::size_t FNext = 0;  // the first comment not yet written
  std::string FText;
};

// Lists each top-level statement as the parser hands it over.
class Streamed final : public MooStatementSink {
public:
  Streamed(Writer& writer, bool fullyParenthesized)
      : FWriter(writer), FFullyParenthesized(fullyParenthesized) {}

  void statement(const MooSyntaxTree& tree, int32_t node) override {
    // The parser hands over every statement in the one tree it fills.
    if (!FUnparser) FUnparser.emplace(tree, FFullyParenthesized);
    FWriter.listed(FUnparser->listStatement(node));
  }

private:
  Writer& FWriter;
  bool FFullyParenthesized;
  std::optional<MooUnparser> FUnparser;
};

MooFormatted refused(const std::vector<MooMessage>& messages) {
  MooFormatted result;
  for (const MooMessage& m : messages) {
    if (!m.warning) {
      result.fault = m.text;
      result.faultLine = m.line;
      break;
    }
  }
  result.ok = result.fault.empty();
  return result;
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
  return collected(lines, fullyParenthesized, false);
}

MooFormatted MooFormatter::format(const std::vector<std::string_view>& lines, MooFormatSink& sink,
                                  bool fullyParenthesized) {
  return guarded(lines, sink, fullyParenthesized, false);
}

MooFormatted MooFormatter::formatWholeTree(const std::vector<std::string_view>& lines,
                                           bool fullyParenthesized) {
  return collected(lines, fullyParenthesized, true);
}

MooFormatted MooFormatter::collected(const std::vector<std::string_view>& lines,
                                     bool fullyParenthesized, bool wholeTree) {
  MooFormatted result;
  Collected sink(result);
  MooFormatted outcome = guarded(lines, sink, fullyParenthesized, wholeTree);
  if (!outcome.ok) return outcome;
  outcome.text = std::move(result.text);
  outcome.places = std::move(result.places);
  return outcome;
}

MooFormatted MooFormatter::guarded(const std::vector<std::string_view>& lines, MooFormatSink& sink,
                                   bool fullyParenthesized, bool wholeTree) {
  MooFormatted result;
  try {
    RunOnLargeStack([&] {
      Writer writer(lines, sink);
      if (wholeTree) {
        MooSyntaxTree tree;
        result = refused(ValidateMooPlaced(lines, &tree));
        if (result.ok) writer.listed(MooUnparser(tree, fullyParenthesized).listing());
      } else {
        Streamed streamed(writer, fullyParenthesized);
        result = refused(ValidateMooStreamed(lines, streamed));
      }
      if (result.ok) writer.finish();
    });
  } catch (const std::exception&) {
    // Out of memory, most likely: say so and leave the text as it is.
    result = MooFormatted{};
    result.fault = "de code kon niet worden opgemaakt: te weinig geheugen";
  }
  return result;
}

}  // namespace mooparser
