// SPDX-License-Identifier: GPL-3.0-or-later
// The variables of a verb and their places, on the parser's syntax tree. A name node
// carries its own place; the names that follow a for, while, fork, except, break or
// continue word share the place of that word, and are found where their text lies in the
// lines read (the tree's names point into that text).

#include "MooVariables.h"

#include "MooAnalysis.h"
#include "MooDiagnostics.h"
#include "MooLexer.h"
#include "MooSyntaxTree.h"
#include "MooValidator.h"

#include <algorithm>
#include <span>

namespace mooparser {

namespace {

// Lists a verb's variables and the places that name them, finds the occurrence at a position, and
// decides whether a variable can take a new name. findVariables has the verb parsed into a syntax
// tree and stops if a message is an error; otherwise Collector turns the tree's nodes into
// occurrences. A variable is known by its index in names, which holds lower-case names with the
// predefined ones first. The lookups rely on that order and on the occurrences being sorted.
std::string lowered(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

class Collector {
public:
  // The first line here is the range's offset counted from 0, not the 1-based number that
  // validate() gives the lexer.
  Collector(const MooSyntaxTree& tree, std::span<const std::string_view> code, uint32_t firstLine,
            MooVariables& out)
      : FTree(tree), FCode(code), FFirstLine(firstLine), FOut(out) {}

  void run() {
    // Has to come before the scan, which reads FWritten by node index.
    markWrites();
    const auto count = static_cast<int32_t>(FTree.nodes.size());
    for (int32_t i = 0; i < count; ++i) {
      const SyntaxNode& n = FTree[i];
      switch (n.kind) {
        case SyntaxKind::Variable:
        case SyntaxKind::Optional: add(n.text, n.line, n.column, FWritten[std::size_t(i)]); break;
        case SyntaxKind::ForList:
        case SyntaxKind::ForRange:
        case SyntaxKind::While:
        case SyntaxKind::Fork:
        case SyntaxKind::ExceptArm: addFollowing(n, true); break;
        case SyntaxKind::Break:
        case SyntaxKind::Continue: addFollowing(n, false); break;
        default: break;
      }
    }
    // Nodes are visited in storage order, which need not be the order of the text;
    // MooVariables::at does a binary search and needs them sorted by line, then column.
    std::sort(FOut.occurrences.begin(), FOut.occurrences.end(),
              [](const VariableOccurrence& a, const VariableOccurrence& b) {
                return a.line != b.line ? a.line < b.line : a.column < b.column;
              });
  }

private:
  // The variables that assignments give a value to: a target, a scattering target, the
  // list variable under an indexed target.
  void markWrites() {
    FWritten.assign(FTree.nodes.size(), false);
    for (const SyntaxNode& n : FTree.nodes) {
      if (n.kind != SyntaxKind::Assign) continue;
      int32_t target = n.a;
      // Steps down to what is being indexed: for l[1][2] = x it passes two Index nodes and ends at
      // the variable l. If it ends at a node that is neither a List nor a Variable, nothing is
      // marked.
      while (target >= 0 &&
             (FTree[target].kind == SyntaxKind::Index || FTree[target].kind == SyntaxKind::Range))
        target = FTree[target].a;
      if (target < 0) continue;
      if (FTree[target].kind == SyntaxKind::List) {
        // In {a, ?b, @c} = x the items are chained through next; a and ?b are marked themselves,
        // but for @c the mark goes to the node under the Splice. Marking a node of another kind
        // has no effect, since run() reads the flag only for Variable and Optional.
        for (int32_t t = FTree[target].a; t >= 0; t = FTree[t].next) {
          const int32_t named = FTree[t].kind == SyntaxKind::Splice ? FTree[t].a : t;
          if (named >= 0) FWritten[std::size_t(named)] = true;
        }
      } else if (FTree[target].kind == SyntaxKind::Variable) {
        FWritten[std::size_t(target)] = true;
      }
    }
  }

  // A name after the node's first word: found where its text lies, on the word's line
  // or a later one.
  void addFollowing(const SyntaxNode& n, bool write) {
    // An empty text means the statement names no variable, as in a plain break.
    if (n.text.empty()) return;
    for (std::size_t l = n.line; l < FCode.size(); ++l) {
      const std::string_view line = FCode[l];
      // Compares addresses, not characters, so the same name elsewhere on the line cannot be
      // mistaken for this one. It works only while the tree's names point into the very text that
      // FCode views. In "for item in (x)" the name starts 4 bytes after the line's start, which
      // gives column 4.
      if (n.text.data() >= line.data() &&
          n.text.data() + n.text.size() <= line.data() + line.size()) {
        add(n.text, uint32_t(l), uint32_t(n.text.data() - line.data()), write);
        return;
      }
    }
  }

  void add(std::string_view name, uint32_t line, uint32_t column, bool write) {
    const int32_t id = intern(name);
    FOut.occurrences.push_back(
        VariableOccurrence{line + FFirstLine, column, uint32_t(name.size()), id, write});
  }

public:
  // Returns the name's index, adding it at the end if it is new. Entries are never moved or
  // removed here, so indexes already stored in occurrences stay valid. "Foo" and "foo" get the
  // same index.
  int32_t intern(std::string_view name) {
    std::string key = lowered(name);
    const auto known = std::find(FOut.names.begin(), FOut.names.end(), key);
    if (known != FOut.names.end()) return int32_t(known - FOut.names.begin());
    FOut.names.push_back(std::move(key));
    return int32_t(FOut.names.size() - 1);
  }

private:
  const MooSyntaxTree& FTree;
  std::span<const std::string_view> FCode;
  uint32_t FFirstLine;
  MooVariables& FOut;
  std::vector<bool> FWritten;
};

}  // namespace

int32_t MooVariables::find(std::string_view name) const {
  const std::string key = lowered(name);
  const auto it = std::find(names.begin(), names.end(), key);
  return it == names.end() ? -1 : int32_t(it - names.begin());
}

const VariableOccurrence* MooVariables::at(uint32_t line, uint32_t column) const {
  // Finds the first occurrence that starts after the position, so the one before it is the only
  // candidate. A name at column 4 with length 3 matches columns 4 to 7, where 7 is the place just
  // behind it; column 8 gives null. The pointer refers into occurrences and is good only while
  // that vector is unchanged.
  const auto after =
      std::upper_bound(occurrences.begin(), occurrences.end(), std::pair{line, column},
                       [](const std::pair<uint32_t, uint32_t>& p, const VariableOccurrence& o) {
                         return p.first != o.line ? p.first < o.line : p.second < o.column;
                       });
  if (after == occurrences.begin()) return nullptr;
  const VariableOccurrence& o = *(after - 1);
  return o.line == line && column <= o.column + o.length ? &o : nullptr;
}

MooVariables findVariables(const std::vector<std::string_view>& lines) {
  MooVariables out;
  MooSyntaxTree tree;
  const std::vector<MooMessage> messages = ValidateMooPlaced(lines, &tree, MooCheck::Compile);
  // Warnings alone do not stop the listing; one error returns the result with compiled false and
  // no names.
  if (std::any_of(messages.begin(), messages.end(), [](const MooMessage& m) { return !m.warning; }))
    return out;
  // The same range that validate() parsed, so that the nodes' line numbers fit this span.
  const MooCodeRange range = codeRangeOf(lines);
  const std::span<const std::string_view> code(lines.data() + range.first, range.end - range.first);
  Collector collector(tree, code, uint32_t(range.first), out);
  // Interned before run() so that these take the lowest indexes; predefined() is just a comparison
  // with the count taken here.
  for (std::string_view name : analysis::predefinedVariables()) collector.intern(name);
  out.predefinedCount = out.names.size();
  out.compiled = true;
  collector.run();
  return out;
}

std::string renameRefusal(const MooVariables& variables, int32_t variable, std::string_view name) {
  const std::string quoted = "'" + std::string(name) + "'";
  if (variables.predefined(variable))
    return "'" + variables.names[std::size_t(variable)] +
           "' is een variabele van de server en wordt niet hernoemd";
  // The name as the server's lexer reads it: one identifier, nothing more.
  const std::string_view line = name;
  MooDiagnostics diagnostics;
  MooLexer lexer(std::span<const std::string_view>(&line, 1), 1, diagnostics);
  const Token token = lexer.next();
  // The first token must cover the name exactly: "a b" gives a token of length 1 against a size of
  // 3, and a leading space moves the column off 0. Both are refused as invalid names below.
  const bool whole = token.column == 0 && token.length == name.size() && !name.empty();
  if (whole && (isReservedWord(token.kind) || token.kind == Tok::ErrorLit))
    return quoted + " is een gereserveerd woord van MOO";
  if (!whole || token.kind != Tok::Ident || lexer.next().kind != Tok::Eof || diagnostics.hasError())
    return quoted + " is geen geldige naam voor een variabele";
  const int32_t same = variables.find(name);
  // Finding the variable itself is no clash, so a change of case only, such as foo to Foo, is
  // allowed.
  if (same >= 0 && same != variable) {
    if (variables.predefined(same)) return quoted + " is al een variabele van de server";
    return "deze verb heeft al een variabele " + quoted;
  }
  return {};
}

}  // namespace mooparser
