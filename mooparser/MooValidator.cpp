// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooValidator.h"

#include "LargeStack.h"
#include "MooAnalysis.h"
#include "MooDiagnostics.h"
#include "MooLexer.h"
#include "MooParser.h"
#include "MooSyntaxTree.h"

#include <cstddef>
#include <span>

namespace mooparser {

namespace {

// Checks a verb's lines with the lexer, the parser and, when asked, the run-time analysis, and
// returns their messages. The checking entries differ only in what they pass to validate(), which
// first takes the upload's wrapper off with codeRangeOf. Lexer, parser and analysis then report
// into one diagnostics object, from which the final list is drawn once all of them are done.
std::string_view trimmed(std::string_view s) {
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// The command word must end the line or be followed by a space or tab: "  @Program #1:look"
// matches, "@programmer" does not.
bool isProgramCommand(std::string_view line) {
  line = trimmed(line);
  for (std::string_view command : {std::string_view("@program"), std::string_view(".program")}) {
    if (line.size() < command.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < command.size() && same; ++i) {
      char c = line[i];
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      same = c == command[i];
    }
    if (same && (line.size() == command.size() || line[command.size()] == ' ' ||
                 line[command.size()] == '\t'))
      return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> ValidateMoo(const std::vector<std::string_view>& lines, MooCheck check) {
  std::vector<std::string> out;
  for (MooMessage& m : ValidateMooPlaced(lines, check)) out.push_back(std::move(m.text));
  return out;
}

std::vector<MooMessage> ValidateMooPlaced(const std::vector<std::string_view>& lines,
                                          MooCheck check) {
  return ValidateMooPlaced(lines, nullptr, check);
}

MooCodeRange codeRangeOf(const std::vector<std::string_view>& lines) {
  std::size_t first = 0;
  std::size_t end = lines.size();
  if (end > 0 && isProgramCommand(lines[0])) first = 1;
  // Only last moves over trailing blank lines; end changes only when a "." is found, so without
  // one the blank lines stay in the range. For "@program x:y", "return 1;", "." and "", last goes
  // from 4 to 3, lines[2] is ".", and the range becomes [1, 2). Empty input gives [0, 0).
  std::size_t last = end;
  while (last > first && trimmed(lines[last - 1]).empty()) --last;
  if (last > first && trimmed(lines[last - 1]) == ".") end = last - 1;
  return MooCodeRange{first, end};
}

namespace {

std::vector<MooMessage> validate(const std::vector<std::string_view>& lines, MooSyntaxTree* tree,
                                 MooStatementSink* sink, MooCheck check) {
  std::vector<MooMessage> messages;
  RunOnLargeStack([&] {
    const MooCodeRange range = codeRangeOf(lines);
    const std::span<const std::string_view> code(lines.data() + range.first,
                                                 range.end - range.first);
    const int32_t firstLine = static_cast<int32_t>(range.first) + 1;
    MooDiagnostics diagnostics;
    MooLexer lexer(code, firstLine, diagnostics);
    MooSyntaxTree ownTree;
    // Null, meaning no tree is kept, happens only for a Compile check with neither tree nor sink.
    // A RunTime check must have a tree, because analyzeProgram dereferences this pointer below; a
    // sink without a caller's tree gets the local one.
    MooSyntaxTree* filled =
        tree != nullptr || (check == MooCheck::Compile && sink == nullptr) ? tree : &ownTree;
    MooParser parser(lexer, diagnostics, filled);
    parser.setStatementSink(sink);
    parser.parseProgram();
    // What happens at run time matters only for code the server takes.
    if (check == MooCheck::RunTime && !diagnostics.hasError())
      analyzeProgram(*filled, firstLine, diagnostics);
    messages = diagnostics.finishPlaced();
  });
  return messages;
}

}  // namespace

std::vector<MooMessage> ValidateMooPlaced(const std::vector<std::string_view>& lines,
                                          MooSyntaxTree* tree, MooCheck check) {
  return validate(lines, tree, nullptr, check);
}

std::vector<MooMessage> ValidateMooStreamed(const std::vector<std::string_view>& lines,
                                            MooStatementSink& sink) {
  return validate(lines, nullptr, &sink, MooCheck::Compile);
}

}  // namespace mooparser
