// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MooToken.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace mooparser {

// What a node of the syntax tree stands for. The parser fills a tree only when
// it is given one; checking alone builds nothing.
enum class SyntaxKind : uint8_t {
  Program,  // a: first statement
  // Statements; line and column are those of their first token.
  ExprStmt,  // a: the expression
  Return,    // a: the value, or none
  Break,     // text: the loop name, or empty
  Continue,  // text: the loop name, or empty
  If,        // a: first arm (IfArm, ElseIfArm, ElseArm in order); end: 'endif'
  IfArm,     // a: condition, b: first statement; line and column: the arm's word
  ElseIfArm,
  ElseArm,     // b: first statement
  ForList,     // text: variable, a: list, c: first statement; end: 'endfor'
  ForRange,    // text: variable, a: from, b: to, c: first statement; end: 'endfor'
  While,       // text: loop name or empty, a: condition, b: first statement; end: 'endwhile'
  Fork,        // text: task variable or empty, a: delay, b: first statement; end: 'endfork'
  Try,         // a: first statement, b: first arm (ExceptArm... or FinallyArm); end: 'endtry'
  ExceptArm,   // text: variable or empty, a: first code (none: ANY), b: first statement
  FinallyArm,  // b: first statement
  // Expressions. Lists of them (arguments, codes, list items) run through next.
  Literal,      // op: Int, Float, Str, Obj or ErrorLit; text: the token as typed
  Variable,     // text: the name as typed
  Property,     // a: object (none for $name); text: the name, or b: the name expression
  VerbCall,     // a: object (none for $name(...)); text: the name, or b: the name
                // expression; c: first argument
  Index,        // a: base, b: index
  Range,        // a: base, b: from, c: to
  Length,       // '$' inside an index
  Binary,       // op: the operator's token, a: left, b: right
  Negate,       // a: operand
  Not,          // a: operand
  Assign,       // a: target, b: value
  Call,         // text: the function name as typed, a: first argument
  List,         // a: first item
  Splice,       // '@' before an argument, a list item or a scattering target; a: operand
  Optional,     // '?name' or '?name = default' in a scattering target; text, a: default
  Conditional,  // a: condition, b: value when true, c: value when false
  Catch,        // a: expression, b: first code (none: ANY), c: default or none
};

// One node. Children and siblings are indexes into the tree's node list; -1 is none.
struct SyntaxNode {
  SyntaxKind kind = SyntaxKind::Program;
  Tok op = Tok::Eof;
  int32_t a = -1;
  int32_t b = -1;
  int32_t c = -1;
  int32_t next = -1;
  std::string_view text;
  // Where the node's first token stands: index of its line in the parsed text
  // and byte column. For blocks also where the closing word stands.
  uint32_t line = 0;
  uint32_t column = 0;
  uint32_t endLine = 0;
  uint32_t endColumn = 0;
};

// The program as the parser read it, node 0 the Program node once parsing has
// begun. Names and literals point into the parsed text, which must outlive it.
struct MooSyntaxTree {
  std::vector<SyntaxNode> nodes;

  int32_t add(const SyntaxNode& node) {
    nodes.push_back(node);
    return static_cast<int32_t>(nodes.size() - 1);
  }
  SyntaxNode& operator[](int32_t i) { return nodes[static_cast<std::size_t>(i)]; }
  const SyntaxNode& operator[](int32_t i) const { return nodes[static_cast<std::size_t>(i)]; }
};

// Takes the program one top-level statement at a time, as soon as the parser has read
// it and while no fault has been found. The tree then holds the Program node and that
// statement's nodes only (its next is -1); the parser drops them once this returns, so
// a long verb never needs more nodes than its largest statement.
class MooStatementSink {
public:
  virtual void statement(const MooSyntaxTree& tree, int32_t node) = 0;

protected:
  ~MooStatementSink() = default;
};

}  // namespace mooparser
