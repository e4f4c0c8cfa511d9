// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MooSyntaxTree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace mooparser {

// One line of a listing and the place in the source it stands for.
struct ListedLine {
  std::string text;     // without indentation
  uint32_t indent = 0;  // blanks before it
  uint32_t line = 0;    // where its first word stands: line index in the parsed text
  uint32_t column = 0;  //   and byte column
  bool closes = false;  // an arm word or end word: what precedes it belongs to the body above
};

// Prints a syntax tree as a LambdaMOO 1.8.3 server lists the compiled verb:
// its unparser's layout (two blanks per block level, one statement per line),
// parentheses only where precedence or associativity needs them, literals as
// the server stores them, variables spelled as the server first met them.
class MooUnparser {
public:
  // FULLY_PARENTHESIZED: brackets around every operator's operands too, as the
  // server's listing with parentheses shows them.
  explicit MooUnparser(const MooSyntaxTree& tree, bool fullyParenthesized = false);

  // The whole program of the tree.
  std::vector<ListedLine> listing();
  // One top-level statement of a program handed over one statement at a time
  // (MooStatementSink), the earlier ones to this same unparser before it: what the
  // listing needs of them (each name's spelling, the shared zero) is kept. The lines are
  // valid until the next call.
  const std::vector<ListedLine>& listStatement(int32_t node);

private:
  struct Number {
    bool isFloat = false;
    int32_t integer = 0;
    double real = 0;
  };

  // Names, in the order the server's compiler registers them.
  void nameStatements(int32_t first);
  void nameExpressions(int32_t first);
  void nameExpression(int32_t node);
  void name(std::string_view text);
  std::string_view spelled(std::string_view text) const;

  void statements(int32_t first, uint32_t indent);
  void statement(const SyntaxNode& s, uint32_t indent);
  void ifStatement(const SyntaxNode& s, uint32_t indent);
  void tryStatement(const SyntaxNode& s, uint32_t indent);
  void emit(std::string text, uint32_t indent, const SyntaxNode& at, bool closes = false);
  void emitEnd(const char* word, uint32_t indent, const SyntaxNode& block);

  // The server keeps one copy of literals that compare equal, the first one its
  // compiler meets: 0.0 and -0.0 list alike, with the sign of the first.
  void findSharedZero(int32_t firstStatement);
  void zeroInStatements(int32_t first);
  void zeroInExpressions(int32_t first);
  double shared(double value) const;

  // One step of printing an expression from the work list.
  struct Step {
    enum Kind : uint8_t { Node, Text, PropertyName, VerbName } kind;
    int32_t node;
    std::string_view text;
  };
  class Pieces;

  int precedence(int32_t node) const;
  bool folded(int32_t node, Number& out) const;
  void expression(int32_t node, std::string& out) const;
  void arguments(int32_t first, std::string& out) const;
  void print(std::vector<Step>& work, std::string& out) const;
  bool leaf(int32_t node, std::string& out) const;
  void expand(Pieces& p, int32_t node, std::string& out) const;
  void bracketed(Pieces& p, int parent, int32_t child, bool orEqual) const;
  void listed(Pieces& p, int32_t first) const;
  void selector(Pieces& p, int32_t node, char mark, std::string& out) const;
  void selectorName(Pieces& p, int32_t node, char mark, std::string& out) const;
  bool systemName(int32_t object) const;
  std::string nameOf(const SyntaxNode& e) const;
  void literal(const SyntaxNode& e, std::string& out) const;

  const MooSyntaxTree& FTree;
  bool FFullyParenthesized;
  std::unordered_map<std::string, std::string_view> FNames;  // lower case -> first spelling
  std::vector<ListedLine> FLines;
  std::optional<double> FZero;  // the shared value of 0.0 and -0.0, once one is met
  // Work lists, kept from one expression to the next.
  struct Visit {
    int32_t node;
    bool nameOnly;  // the name a '?name = default' target has after its default
  };
  std::vector<Visit> FVisits, FVisitChildren;
  std::vector<int32_t> FNodes, FNodeChildren;
  mutable std::vector<Step> FWork, FPending;
};

}  // namespace mooparser
