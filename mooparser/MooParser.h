#pragma once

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
    // Nesting deeper than this (brackets, operators, blocks) is reported
    // instead of being followed, which bounds the recursion.
    static constexpr int kMaxDepth = 150;

    MooParser(MooLexer& lexer, MooDiagnostics& diagnostics);

    void parseProgram();

private:
    enum class ExprKind : uint8_t { Other, Variable, Property, Index, Range, List };
    struct Expr {
        ExprKind kind = ExprKind::Other;
        // For a list constructor, what a scattering assignment needs to know.
        uint32_t items = 0;
        uint32_t splices = 0;
        bool allSimple = true;
    };

    enum class Block : uint8_t { Program, If, For, While, Fork, Try };
    struct Frame {
        Block kind;
        int32_t line;    // where the block's opening word stands
        uint32_t column; // its indentation, which tells whose closer a stray word is
    };
    struct Loop {
        std::string_view name; // empty for an unnamed while loop and for a fork barrier
        bool barrier;
    };

    struct SyntaxError {};
    struct StopParsing {};
    class DepthGuard;

    // Token stream (MooParser.cpp).
    const Token& peek() const { return token_; }
    bool at(Tok kind) const { return token_.kind == kind; }
    Token advance();
    void pushBack(const Token& replacement);
    bool accept(Tok kind);
    void expect(Tok kind);
    void expectSemicolon();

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
    [[noreturn, gnu::noinline, gnu::cold]] void tooDeep();
    [[gnu::noinline, gnu::cold]] void reportUnknownFunction(const Token& name);
    [[noreturn, gnu::noinline, gnu::cold]] void failExpected(std::string_view expected);
    [[noreturn, gnu::noinline, gnu::cold]] void failExpected(Tok kind);

    // Statements (MooParserStatements.cpp).
    Tok parseBody(Block kind, const Token& opener);
    void statement();
    void parseIf();
    void finishIf(const Token& keyword, Tok end);
    void finishTry(const Token& keyword, Tok end);
    void parseFor();
    void parseWhile();
    void parseFork();
    void parseTry();
    void parseLoopExit();
    void parseParenthesizedCondition();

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
    void parseArguments(Tok close);
    bool parseCodes();
    void checkAssignmentTarget(const Expr& target, int32_t line);
    void checkScatter(const Expr& list, int32_t line);

    MooLexer& lexer_;
    MooDiagnostics& diagnostics_;
    Token token_;
    int32_t previousLine_ = 1;
    bool previousFault_ = false;
    Tok previousKind_ = Tok::Eof;
    // The last call of an unknown function whose name looks like a reserved
    // word with a head ("frk (0)"): the indexes of its name and its ')'.
    struct TypoCall {
        uint64_t index = UINT64_MAX;
        uint64_t close = UINT64_MAX;
    };
    TypoCall typoCall_;
    Tok typoKeyword_ = Tok::Eof;
    Token pushedBack_;
    bool havePushedBack_ = false;

    std::vector<Frame> frames_;
    std::vector<Loop> loops_;
    int depth_ = 0;
    int indexDepth_ = 0; // how many index brackets enclose the current expression
    bool quiet_ = false; // a syntax error was reported and no statement has parsed since
    bool haveReported_ = false;
    uint64_t lastReportedIndex_ = 0;
};

} // namespace mooparser
