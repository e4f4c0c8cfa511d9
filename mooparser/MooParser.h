// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MooSyntaxTree.h"
#include "MooToken.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mooparser {

class MooDiagnostics;
class MooLexer;

// Recursive-descent parser for LambdaMOO 1.8.3 verb code that also makes the
// compiler's checks (assignment targets, '$' context, loop names, built-in
// function names). It stops at nothing: after a syntax error it reports the
// token where the code could not go on, skips to the next statement and keeps
// quiet until a statement parses again, so one fault gives one message.
class MooParser {
public:
  // The server's parser keeps at most this many grammar symbols on its stack
  // (its generator's limit of 10,000 states, the first being its start): an
  // open bracket, an operator waiting for its right side, a block's words and
  // body each hold one or more. A program that needs more is refused where
  // the server refuses it. Each recursion of this parser holds at least one,
  // so this also bounds its depth.
  static constexpr int32_t kMaxStackSymbols = 9998;

  // With TREE, the parser also fills it with the program it reads (meaningful
  // only when no error was reported); without, it only checks.
  MooParser(MooLexer& lexer, MooDiagnostics& diagnostics, MooSyntaxTree* tree = nullptr);
  // With a tree, hands each top-level statement to SINK in place of linking it to the
  // ones before (MooSyntaxTree.h).
  void setStatementSink(MooStatementSink* sink) { FStatementSink = sink; }

  void parseProgram();

private:
  enum class ExprKind : uint8_t { Other, Variable, Property, Index, Range, List };
  struct Expr {
    ExprKind kind = ExprKind::Other;
    // For a list constructor, what a scattering assignment needs to know.
    bool allSimple = true;
    uint32_t items = 0;
    uint32_t splices = 0;
    int32_t node = -1;  // in the syntax tree, when one is filled
  };

  enum class Block : uint8_t { Program, If, For, While, Fork, Try };
  struct Frame {
    Block kind;
    int32_t line;     // where the block's opening word stands
    uint32_t column;  // its indentation, which tells whose closer a stray word is
  };
  struct Loop {
    std::string_view name;  // empty for an unnamed while loop and for a fork barrier
    bool barrier;
  };

  struct SyntaxError {};
  struct StopParsing {};

  // Token stream (MooParser.cpp).
  const Token& peek() const { return FToken; }
  bool at(Tok kind) const { return FToken.kind == kind; }
  Token advance();
  void pushBack(const Token& replacement);
  bool accept(Tok kind);
  void expect(Tok kind);
  void expectSemicolon();
  // The server's parse stack (see kMaxStackSymbols): a symbol it holds
  // without a token of its own (an empty list, a marker between words), and
  // the height it returns to once a construct is complete.
  void pushSymbol() {
    if (++FHeight > kMaxStackSymbols) tooDeep(FPreviousLine);
  }
  void reducedTo(int32_t height) { FHeight = height; }

  // Reporting (MooParserMessages.cpp).
  [[noreturn, gnu::noinline, gnu::cold]] void syntaxError(std::string text);
  void reportSyntax(const Token& at, std::string text);
  [[gnu::noinline, gnu::cold]] void reportCloserExpected(Block kind, int32_t openerLine,
                                                         const Token& word);
  // AT, when given and on LINE, narrows the fault to that token.
  void report(int32_t line, std::string text, const Token* at = nullptr);
  std::string found(const Token& token) const;
  std::string quoted(const Token& token) const;
  [[noreturn, gnu::noinline, gnu::cold]] void nameExpected(const char* after);
  [[noreturn, gnu::noinline, gnu::cold]] void tooDeep(int32_t line);
  [[gnu::noinline, gnu::cold]] void reportUnknownFunction(const Token& name);
  [[noreturn, gnu::noinline, gnu::cold]] void failExpected(std::string_view expected);
  [[noreturn, gnu::noinline, gnu::cold]] void failExpected(Tok kind);

  // Statements (MooParserStatements.cpp).
  Tok parseBody(Block kind, const Token& opener);
  // Each returns its node in the syntax tree (-1 without a tree).
  int32_t statement();
  int32_t parseIf();
  void finishIf(const Token& keyword, Tok end, int32_t ifNode = -1, int32_t arm = -1);
  void finishTry(const Token& keyword, Tok end, int32_t tryNode = -1);
  int32_t parseFor();
  int32_t parseWhile();
  int32_t parseFork();
  int32_t parseTry();
  int32_t parseLoopExit();
  int32_t parseParenthesizedCondition();

  // Blocks and the way back after a fault (MooParserRecovery.cpp).
  static Tok closerOf(Block kind);
  static const char* openerOf(Block kind);
  static bool blockTakes(Block kind, Tok t);
  const Frame* enclosingFrameTaking(const Token& word) const;
  bool belongsOutside(const Token& word, uint32_t column) const;
  void recover(uint64_t start);
  void recoverHeader(int32_t headerLine);
  static Tok likelyKeyword(std::string_view word, bool head);
  void takeMisspelledHead(const Token& word, Tok keyword);
  bool misplacedAfterElse(const Token& ifKeyword);

  // Expressions, loosest first (MooParserExpressions.cpp).
  Expr parseExpr();
  Expr parseConditional();
  Expr parseLogical();
  Expr parseComparison();
  Expr parseAdditive();
  Expr parseMultiplicative();
  Expr parsePower();
  Expr parseUnary();
  Expr parsePostfix();
  Expr parsePrimary();
  Expr parseList();
  int32_t parseArguments(Tok close);
  int32_t argument(int32_t base, bool first);
  bool parseCodes(int32_t& first);
  void checkAssignmentTarget(const Expr& target, int32_t line);
  void checkScatter(const Expr& list, int32_t line);

  // The syntax tree (MooParser.cpp), when one is filled; without one, addNode
  // returns -1 and the others do nothing.
  int32_t addNode(SyntaxKind kind, const Token& at, int32_t a = -1, int32_t b = -1, int32_t c = -1,
                  const Token* text = nullptr) {
    return FTree == nullptr ? -1 : newNode(kind, at, a, b, c, text);
  }
  int32_t newNode(SyntaxKind kind, const Token& at, int32_t a, int32_t b, int32_t c,
                  const Token* text);
  Expr operatorNode(SyntaxKind kind, Tok op, int32_t a, int32_t b = -1) {
    Expr e;
    if (FTree != nullptr) e.node = newOperatorNode(kind, op, a, b);
    return e;
  }
  int32_t newOperatorNode(SyntaxKind kind, Tok op, int32_t a, int32_t b);
  void append(int32_t& first, int32_t& last, int32_t node) {
    if (node >= 0) link(first, last, node);
  }
  void link(int32_t& first, int32_t& last, int32_t node);
  void setEnd(int32_t node, const Token& word);
  void handOver(int32_t statement);
  SyntaxNode& nodeAt(int32_t node) { return (*FTree)[node]; }
  bool enough() const;

  MooLexer& FLexer;
  MooDiagnostics& FDiagnostics;
  MooSyntaxTree* FTree;
  MooStatementSink* FStatementSink = nullptr;
  int32_t FBodyFirst = -1;  // the first statement of the body parseBody read last
  Token FToken;
  int32_t FPreviousLine = 1;
  bool FPreviousFault = false;
  Tok FPreviousKind = Tok::Eof;
  // The last call of an unknown function whose name looks like a reserved
  // word with a head ("frk (0)"): the indexes of its name and its ')'.
  struct TypoCall {
    uint64_t index = UINT64_MAX;
    uint64_t close = UINT64_MAX;
  };
  TypoCall FTypoCall;
  Tok FTypoKeyword = Tok::Eof;
  Token FPushedBack;
  bool FHavePushedBack = false;

  std::vector<Frame> FFrames;
  std::vector<Loop> FLoops;
  int32_t FHeight = 0;  // symbols on the server's parse stack at this point
  int FIndexDepth = 0;  // how many index brackets enclose the current expression
  bool FQuiet = false;  // a syntax error was reported and no statement has parsed since
  bool FHaveReported = false;
  uint64_t FLastReportedIndex = 0;
};

}  // namespace mooparser
