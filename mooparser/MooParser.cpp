// The parser's core: the entry that parses a whole program and the token stream it
// reads through, with one token of push-back for the recovery. The grammar lives in
// MooParserStatements.cpp and MooParserExpressions.cpp, the way back after a fault in
// MooParserRecovery.cpp, and the wording shared by the messages in MooParserMessages.cpp.

#include "MooParser.h"

#include "MooDiagnostics.h"
#include "MooLexer.h"

namespace mooparser {

MooParser::MooParser(MooLexer& lexer, MooDiagnostics& diagnostics)
    : lexer_(lexer), diagnostics_(diagnostics)
{
}

void MooParser::parseProgram()
{
    try {
        token_ = lexer_.next();
        if (diagnostics_.full())
            return;
        parseBody(Block::Program, Token{});
    } catch (const StopParsing&) {
    }
}

Token MooParser::advance()
{
    Token t = token_;
    previousLine_ = t.line;
    previousFault_ = t.lexFault;
    previousKind_ = t.kind;
    if (havePushedBack_) {
        token_ = pushedBack_;
        havePushedBack_ = false;
    } else if (t.kind != Tok::Eof) {
        token_ = lexer_.next();
    }
    if (diagnostics_.full())
        throw StopParsing{};
    return t;
}

// Makes REPLACEMENT the current token; the current one follows it.
void MooParser::pushBack(const Token& replacement)
{
    if (havePushedBack_)
        return; // one token of look-back is all the recovery uses
    pushedBack_ = token_;
    havePushedBack_ = true;
    token_ = replacement;
}

bool MooParser::accept(Tok kind)
{
    if (!at(kind))
        return false;
    advance();
    return true;
}

void MooParser::expect(Tok kind)
{
    if (!accept(kind))
        failExpected(kind);
}

void MooParser::expectSemicolon()
{
    if (accept(Tok::Semicolon))
        return;
    std::string text = "';' verwacht, maar " + found(peek());
    if (peek().lineStart && peek().kind != Tok::Eof)
        text += " (ontbreekt er een ';' aan het einde van regel " +
                std::to_string(previousLine_) + "?)";
    syntaxError(std::move(text));
}

} // namespace mooparser
