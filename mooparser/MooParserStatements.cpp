// SPDX-License-Identifier: GPL-3.0-or-later
// Statements and blocks: the body of the program or of a block, each statement word
// (if, for, while, fork, try, return, break, continue) and the expression statement, with
// the compiler's checks on loop names and except arms.

#include "MooParser.h"

#include "MooLexer.h"
#include "MooParserInternal.h"

namespace mooparser {

namespace {

constexpr int kMaxExceptArms = 255;

bool isCloser(Tok t)
{
    return t == Tok::EndIf || t == Tok::EndFor || t == Tok::EndWhile || t == Tok::EndFork ||
           t == Tok::EndTry;
}

// The block opener that a continuing or closing word belongs to.
const char* openerTaking(Tok t)
{
    switch (t) {
    case Tok::Else: case Tok::ElseIf: case Tok::EndIf: return "if";
    case Tok::EndFor: return "for";
    case Tok::EndWhile: return "while";
    case Tok::EndFork: return "fork";
    default: return "try";
    }
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

// Parses statements up to the word that continues or closes the block and
// returns that word without taking it. Returns Eof when the text ends, when a
// word that belongs to an enclosing block closes this one implicitly, or when
// a wrong closer was taken in place of this block's own.
Tok MooParser::parseBody(Block kind, const Token& opener)
{
    DepthGuard guard(*this);
    frames_.push_back(Frame{kind, opener.line, opener.column});
    struct Pop {
        std::vector<Frame>& frames;
        ~Pop() { frames.pop_back(); }
    } pop{frames_};

    for (;;) {
        const Token& word = peek();
        const Tok t = word.kind;
        if (startsStatement(t)) {
            statement();
            continue;
        }
        if (blockTakes(kind, t))
            return t;
        if (t == Tok::Eof) {
            if (kind != Block::Program)
                reportCloserExpected(kind, opener.line, word);
            return Tok::Eof;
        }
        if (isClauseWord(t) && kind != Block::Program) {
            if (belongsOutside(word, opener.column)) {
                reportCloserExpected(kind, opener.line, word);
                return Tok::Eof;
            }
            if (isCloser(t)) {
                reportCloserExpected(kind, opener.line, word);
                advance();
                return Tok::Eof;
            }
        }
        const uint64_t start = word.index;
        if (isClauseWord(t))
            reportSyntax(word, quoted(word) + " zonder bijbehorende '" + openerTaking(t) + "'");
        if (t == Tok::Else || t == Tok::ElseIf) {
            // Most likely the line with the if was lost; read on as its arm.
            const Token opener = word;
            finishIf(opener, t);
            continue;
        }
        if (t == Tok::Except || t == Tok::Finally) {
            const Token opener = word;
            finishTry(opener, t);
            continue;
        }
        if (isClauseWord(t))
            ; // reported above
        else if (t == Tok::Any)
            reportSyntax(word, kAnyMisplaced);
        else
            reportSyntax(word, "opdracht verwacht, maar " + found(word));
        recover(start);
    }
}

void MooParser::statement()
{
    const uint64_t start = peek().index;
    try {
        switch (peek().kind) {
        case Tok::Semicolon:
            advance();
            break;
        case Tok::If:
            parseIf();
            break;
        case Tok::For:
            parseFor();
            break;
        case Tok::While:
            parseWhile();
            break;
        case Tok::Fork:
            parseFork();
            break;
        case Tok::Try:
            parseTry();
            break;
        case Tok::Return:
            advance();
            if (!accept(Tok::Semicolon)) {
                parseExpr();
                expectSemicolon();
            }
            break;
        case Tok::Break:
        case Tok::Continue:
            parseLoopExit();
            break;
        default: {
            const Token first = peek();
            const Expr e = parseExpr();
            if (!at(Tok::Semicolon) && peek().lineStart && typoCall_.index == first.index &&
                typoCall_.close + 1 == peek().index) {
                // "frk (0)", "eseif (x)": a misspelled word with a head, already
                // reported as an unknown function. Go on as that word.
                takeMisspelledHead(first, typoKeyword_);
                break;
            }
            if (!at(Tok::Semicolon) && e.kind == ExprKind::Variable && first.lineStart &&
                peek().lineStart && peek().index == first.index + 1) {
                // A lone word on its own line: most likely a misspelled "else",
                // "endif" and the like. Read it as that word, so that the
                // block structure stays intact.
                const Tok keyword = likelyKeyword(lexer_.text(first), false);
                if (keyword != Tok::Eof) {
                    reportSyntax(peek(), "';' verwacht, maar " + found(peek()) + " (" +
                                             quoted(first) + " op regel " +
                                             std::to_string(first.line) +
                                             " is geen sleutelwoord; bedoelt u '" +
                                             spelling(keyword) + "'?)");
                    Token replacement = first;
                    replacement.kind = keyword;
                    pushBack(replacement);
                    break;
                }
            }
            expectSemicolon();
            break;
        }
        }
        quiet_ = false;
    } catch (const SyntaxError&) {
        recover(start);
    }
}

void MooParser::parseParenthesizedCondition()
{
    expect(Tok::LParen);
    parseExpr();
    expect(Tok::RParen);
}

void MooParser::parseIf()
{
    const Token keyword = advance();
    try {
        parseParenthesizedCondition();
    } catch (const SyntaxError&) {
        recoverHeader(keyword.line);
    }
    finishIf(keyword, parseBody(Block::If, keyword));
}

// The elseif and else arms and the endif of an if whose first body ended at
// END. Also takes an else or elseif that has lost its if.
void MooParser::finishIf(const Token& keyword, Tok end)
{
    bool sawElse = false;
    for (;;) {
        if (end == Tok::ElseIf) {
            if (sawElse && misplacedAfterElse(keyword))
                return;
            const Token word = advance();
            if (!word.headDone) {
                try {
                    parseParenthesizedCondition();
                } catch (const SyntaxError&) {
                    recoverHeader(word.line);
                }
            }
            end = parseBody(Block::If, keyword);
        } else if (end == Tok::Else) {
            if (sawElse && misplacedAfterElse(keyword))
                return;
            advance();
            sawElse = true;
            end = parseBody(Block::If, keyword);
        } else {
            if (end == Tok::EndIf)
                advance();
            return;
        }
    }
}

void MooParser::parseFor()
{
    const Token keyword = advance();
    std::string_view name;
    try {
        if (!at(Tok::Ident))
            failExpected("naam van de lusvariabele verwacht na 'for'");
        name = lexer_.text(advance());
        expect(Tok::In);
        if (accept(Tok::LParen)) {
            parseExpr();
            expect(Tok::RParen);
        } else if (accept(Tok::LBracket)) {
            parseExpr();
            expect(Tok::DotDot);
            parseExpr();
            expect(Tok::RBracket);
        } else {
            failExpected("'(' of '[' verwacht na 'in'");
        }
    } catch (const SyntaxError&) {
        recoverHeader(keyword.line);
    }
    loops_.push_back(Loop{name, false});
    const Tok end = parseBody(Block::For, keyword);
    loops_.pop_back();
    if (end == Tok::EndFor)
        advance();
}

void MooParser::parseWhile()
{
    const Token keyword = advance();
    std::string_view name;
    try {
        if (at(Tok::Ident))
            name = lexer_.text(advance());
        parseParenthesizedCondition();
    } catch (const SyntaxError&) {
        recoverHeader(keyword.line);
    }
    loops_.push_back(Loop{name, false});
    const Tok end = parseBody(Block::While, keyword);
    loops_.pop_back();
    if (end == Tok::EndWhile)
        advance();
}

void MooParser::parseFork()
{
    const Token keyword = advance();
    try {
        if (at(Tok::Ident))
            advance(); // receives the task id; not a loop name
        parseParenthesizedCondition();
    } catch (const SyntaxError&) {
        recoverHeader(keyword.line);
    }
    // break and continue cannot reach loops outside the fork body.
    loops_.push_back(Loop{{}, true});
    const Tok end = parseBody(Block::Fork, keyword);
    loops_.pop_back();
    if (end == Tok::EndFork)
        advance();
}

void MooParser::parseTry()
{
    const Token keyword = advance();
    const Tok end = parseBody(Block::Try, keyword);
    if (end == Tok::EndTry) {
        reportSyntax(peek(), "'except' of 'finally' verwacht, maar 'endtry' gevonden");
        advance();
        return;
    }
    finishTry(keyword, end);
}

// The except arms or the finally part and the endtry of a try whose body
// ended at END. Also takes an except or finally that has lost its try.
void MooParser::finishTry(const Token& keyword, Tok end)
{
    int arms = 0;
    bool sawFinally = false;
    bool caughtAny = false;
    bool reportedArms = false;
    for (;;) {
        if (end == Tok::Except) {
            const Token word = advance();
            if (sawFinally)
                reportSyntax(word, "'endtry' verwacht, maar 'except' gevonden: 'except' en "
                                   "'finally' gaan niet samen in een 'try'");
            if (caughtAny && !reportedArms) {
                reportedArms = true;
                report(word.line, "onbereikbare 'except': een eerdere 'except' vangt al ANY",
                       &word);
            }
            if (++arms > kMaxExceptArms && !reportedArms) {
                reportedArms = true;
                report(word.line, "te veel 'except'-takken in een 'try' (hoogstens 255)", &word);
            }
            if (!word.headDone) {
                try {
                    if (at(Tok::Ident))
                        advance();
                    expect(Tok::LParen);
                    if (parseCodes())
                        caughtAny = true;
                    expect(Tok::RParen);
                } catch (const SyntaxError&) {
                    recoverHeader(word.line);
                }
            }
            end = parseBody(Block::Try, keyword);
        } else if (end == Tok::Finally) {
            const Token word = advance();
            if (sawFinally || arms > 0)
                reportSyntax(word, "'endtry' verwacht, maar 'finally' gevonden: " +
                                       std::string(sawFinally ? "een 'try' heeft hoogstens een "
                                                                "'finally'"
                                                              : "'except' en 'finally' gaan "
                                                                "niet samen in een 'try'"));
            sawFinally = true;
            end = parseBody(Block::Try, keyword);
        } else {
            if (end == Tok::EndTry)
                advance();
            return;
        }
    }
}

void MooParser::parseLoopExit()
{
    const Token keyword = advance();
    const char* word = keyword.kind == Tok::Break ? "break" : "continue";
    std::string_view name;
    int32_t line = 0;
    if (at(Tok::Ident)) {
        const Token n = advance();
        name = lexer_.text(n);
        line = n.line;
    }
    expectSemicolon();
    if (name.empty())
        line = previousLine_;

    bool crossedFork = false;
    for (auto it = loops_.rbegin(); it != loops_.rend(); ++it) {
        if (it->barrier) {
            crossedFork = true;
            break;
        }
        if (name.empty() || equalsIgnoringCase(it->name, name))
            return;
    }
    const std::string forkNote =
        crossedFork ? " (een 'fork'-blok sluit de lussen erbuiten af)" : "";
    if (name.empty())
        report(line, std::string("'") + word + "' staat niet binnen een lus" + forkNote);
    else
        report(line, std::string("'") + word + " " + std::string(name) +
                         "': er is geen omsluitende lus met de naam '" + std::string(name) +
                         "'" + forkNote);
}

} // namespace mooparser
