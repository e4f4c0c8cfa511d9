// SPDX-License-Identifier: GPL-3.0-or-later
// The parser's core: the entry that parses a whole program and the token stream it
// reads through, with one token of push-back for the recovery. The grammar lives in
// MooParserStatements.cpp and MooParserExpressions.cpp, the way back after a fault in
// MooParserRecovery.cpp, and the wording shared by the messages in MooParserMessages.cpp.

#include "MooParser.h"

#include "MooDiagnostics.h"
#include "MooLexer.h"

namespace mooparser {

MooParser::MooParser(MooLexer& lexer, MooDiagnostics& diagnostics, MooSyntaxTree* tree)
    : FLexer(lexer), FDiagnostics(diagnostics), FTree(tree) {}

void MooParser::parseProgram() {
  const int32_t program = addNode(SyntaxKind::Program, Token{});
  try {
    FToken = FLexer.next();
    if (enough()) return;
    parseBody(Block::Program, Token{});
    if (program >= 0) nodeAt(program).a = FBodyFirst;
  } catch (const StopParsing&) {
  }
}

int32_t MooParser::newNode(SyntaxKind kind, const Token& at, int32_t a, int32_t b, int32_t c,
                           const Token* text) {
  SyntaxNode n;
  n.kind = kind;
  n.a = a;
  n.b = b;
  n.c = c;
  if (text != nullptr) n.text = FLexer.text(*text);
  n.line = at.lineIndex;
  n.column = at.column;
  return FTree->add(n);
}

int32_t MooParser::newOperatorNode(SyntaxKind kind, Tok op, int32_t a, int32_t b) {
  const int32_t node = newNode(kind, Token{}, a, b, -1, nullptr);
  nodeAt(node).op = op;
  return node;
}

// Links NODE behind LAST in a list that starts at FIRST.
void MooParser::link(int32_t& first, int32_t& last, int32_t node) {
  if (last >= 0)
    nodeAt(last).next = node;
  else
    first = node;
  last = node;
}

void MooParser::setEnd(int32_t node, const Token& word) {
  if (node < 0) return;
  nodeAt(node).endLine = word.lineIndex;
  nodeAt(node).endColumn = word.column;
}

// A top-level statement to the sink, while the program has no fault; its nodes and any
// left by a fault's recovery go, the Program node stays.
void MooParser::handOver(int32_t statement) {
  if (statement >= 0 && !FDiagnostics.hasError()) FStatementSink->statement(*FTree, statement);
  FTree->nodes.resize(1);
}

// Enough messages: a fault is among them and later ones cannot make the first ten. Warnings
// alone never stop the reading, so that a fault after many of them is still found (and
// the formatter gets the whole program).
bool MooParser::enough() const { return FDiagnostics.full() && FDiagnostics.hasError(); }

Token MooParser::advance() {
  Token t = FToken;
  FPreviousLine = t.line;
  if (t.kind != Tok::Eof && ++FHeight > kMaxStackSymbols) tooDeep(t.line);
  FPreviousFault = t.lexFault;
  FPreviousKind = t.kind;
  if (FHavePushedBack) {
    FToken = FPushedBack;
    FHavePushedBack = false;
  } else if (t.kind != Tok::Eof) {
    FToken = FLexer.next();
  }
  if (enough()) throw StopParsing{};
  return t;
}

// Makes REPLACEMENT the current token; the current one follows it.
void MooParser::pushBack(const Token& replacement) {
  if (FHavePushedBack) return;  // one token of look-back is all the recovery uses
  FPushedBack = FToken;
  FHavePushedBack = true;
  FToken = replacement;
}

bool MooParser::accept(Tok kind) {
  if (!at(kind)) return false;
  advance();
  return true;
}

void MooParser::expect(Tok kind) {
  if (!accept(kind)) failExpected(kind);
}

void MooParser::expectSemicolon() {
  if (accept(Tok::Semicolon)) return;
  std::string text = "';' verwacht, maar " + found(peek());
  if (peek().lineStart && peek().kind != Tok::Eof)
    text +=
        " (ontbreekt er een ';' aan het einde van regel " + std::to_string(FPreviousLine) + "?)";
  syntaxError(std::move(text));
}

}  // namespace mooparser
