#include "MooParser.h"

#include "MooBuiltins.h"
#include "MooDiagnostics.h"
#include "MooLexer.h"

#include <span>

namespace mooparser {

namespace {

constexpr uint32_t kMaxScatterTargets = 255;
constexpr int kMaxExceptArms = 255;
constexpr std::size_t kMaxQuotedLength = 40;
constexpr const char* kAnyMisplaced =
    "'ANY' kan alleen in de codelijst van 'except' of van een catch-expressie staan";

bool startsExpression(Tok t)
{
    switch (t) {
    case Tok::Int: case Tok::Float: case Tok::Str: case Tok::Obj: case Tok::ErrorLit:
    case Tok::Ident: case Tok::LParen: case Tok::LBrace: case Tok::Dollar:
    case Tok::Minus: case Tok::Bang: case Tok::Backquote:
        return true;
    default:
        return false;
    }
}

bool isStatementWord(Tok t)
{
    switch (t) {
    case Tok::If: case Tok::For: case Tok::While: case Tok::Fork: case Tok::Try:
    case Tok::Return: case Tok::Break: case Tok::Continue:
        return true;
    default:
        return false;
    }
}

bool startsStatement(Tok t)
{
    return t == Tok::Semicolon || isStatementWord(t) || startsExpression(t);
}

// Words that continue or close a block.
bool isClauseWord(Tok t)
{
    switch (t) {
    case Tok::Else: case Tok::ElseIf: case Tok::EndIf: case Tok::EndFor: case Tok::EndWhile:
    case Tok::EndFork: case Tok::Except: case Tok::Finally: case Tok::EndTry:
        return true;
    default:
        return false;
    }
}

const char* spelling(Tok t)
{
    switch (t) {
    case Tok::If: return "if";
    case Tok::Else: return "else";
    case Tok::ElseIf: return "elseif";
    case Tok::EndIf: return "endif";
    case Tok::For: return "for";
    case Tok::In: return "in";
    case Tok::EndFor: return "endfor";
    case Tok::Fork: return "fork";
    case Tok::EndFork: return "endfork";
    case Tok::Return: return "return";
    case Tok::While: return "while";
    case Tok::EndWhile: return "endwhile";
    case Tok::Try: return "try";
    case Tok::Except: return "except";
    case Tok::Finally: return "finally";
    case Tok::EndTry: return "endtry";
    case Tok::Any: return "ANY";
    case Tok::Break: return "break";
    case Tok::Continue: return "continue";
    case Tok::EqEq: return "==";
    case Tok::NotEq: return "!=";
    case Tok::LessEq: return "<=";
    case Tok::GreaterEq: return ">=";
    case Tok::AndAnd: return "&&";
    case Tok::OrOr: return "||";
    case Tok::DotDot: return "..";
    case Tok::Arrow: return "=>";
    case Tok::Assign: return "=";
    case Tok::Less: return "<";
    case Tok::Greater: return ">";
    case Tok::Bang: return "!";
    case Tok::Plus: return "+";
    case Tok::Minus: return "-";
    case Tok::Star: return "*";
    case Tok::Slash: return "/";
    case Tok::Percent: return "%";
    case Tok::Caret: return "^";
    case Tok::Question: return "?";
    case Tok::Pipe: return "|";
    case Tok::Dot: return ".";
    case Tok::Colon: return ":";
    case Tok::LBracket: return "[";
    case Tok::RBracket: return "]";
    case Tok::LParen: return "(";
    case Tok::RParen: return ")";
    case Tok::LBrace: return "{";
    case Tok::RBrace: return "}";
    case Tok::Comma: return ",";
    case Tok::Semicolon: return ";";
    case Tok::At: return "@";
    case Tok::Dollar: return "$";
    case Tok::Backquote: return "`";
    case Tok::Quote: return "'";
    default: return "?";
    }
}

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

Tok MooParser::closerOf(Block kind)
{
    switch (kind) {
    case Block::If: return Tok::EndIf;
    case Block::For: return Tok::EndFor;
    case Block::While: return Tok::EndWhile;
    case Block::Fork: return Tok::EndFork;
    case Block::Try: return Tok::EndTry;
    default: return Tok::Eof;
    }
}

const char* MooParser::openerOf(Block kind)
{
    switch (kind) {
    case Block::If: return "if";
    case Block::For: return "for";
    case Block::While: return "while";
    case Block::Fork: return "fork";
    case Block::Try: return "try";
    default: return "";
    }
}

bool MooParser::blockTakes(Block kind, Tok t)
{
    switch (kind) {
    case Block::If: return t == Tok::Else || t == Tok::ElseIf || t == Tok::EndIf;
    case Block::Try: return t == Tok::Except || t == Tok::Finally || t == Tok::EndTry;
    case Block::Program: return false;
    default: return t == closerOf(kind);
    }
}

class MooParser::DepthGuard {
public:
    explicit DepthGuard(MooParser& parser) : parser_(parser)
    {
        if (++parser_.depth_ > kMaxDepth)
            parser_.tooDeep();
    }
    ~DepthGuard() { --parser_.depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    MooParser& parser_;
};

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

// ---- Token stream ---------------------------------------------------------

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

// ---- Reporting -------------------------------------------------------------

std::string MooParser::quoted(const Token& token) const
{
    std::string_view text;
    switch (token.kind) {
    case Tok::Int: case Tok::Float: case Tok::Str: case Tok::Obj: case Tok::ErrorLit:
    case Tok::Ident: case Tok::Invalid:
        text = lexer_.text(token);
        break;
    default:
        text = spelling(token.kind);
        break;
    }
    std::string out(1, '\'');
    out.append(text.substr(0, kMaxQuotedLength));
    if (text.size() > kMaxQuotedLength)
        out.append("...");
    out.push_back('\'');
    return out;
}

std::string MooParser::found(const Token& token) const
{
    switch (token.kind) {
    case Tok::Eof:
        return "einde van de code bereikt";
    case Tok::Str:
        return "tekenreeks " + quoted(token) + " gevonden";
    case Tok::Invalid:
        return "ongeldig teken " + quoted(token) + " gevonden";
    default:
        if (isReservedWord(token.kind))
            return "sleutelwoord " + quoted(token) + " gevonden";
        return quoted(token) + " gevonden";
    }
}

void MooParser::report(int32_t line, std::string text, const Token* at)
{
    if (at != nullptr && at->kind != Tok::Eof && at->line == line && at->length > 0)
        diagnostics_.add(line, std::move(text), at->column + 1, at->length);
    else
        diagnostics_.add(line, std::move(text));
    if (diagnostics_.full())
        throw StopParsing{};
}

void MooParser::reportSyntax(const Token& at, std::string text)
{
    // One message per token; none while an earlier error still echoes, nor
    // right after a token the lexer already complained about.
    if (haveReported_ && lastReportedIndex_ == at.index)
        return;
    haveReported_ = true;
    lastReportedIndex_ = at.index;
    const bool echo = quiet_ || at.lexFault || (previousFault_ && at.index > 0);
    quiet_ = true;
    if (echo)
        return;
    if (at.kind == Tok::Invalid) {
        std::string_view t = lexer_.text(at);
        text = "ongeldig teken " + quoted(at) +
               (t == "&" ? " (bedoelt u '&&'?)"
                         : static_cast<unsigned char>(t[0]) >= 0x80 ? " buiten een tekenreeks"
                                                                     : "");
    }
    report(at.line, std::move(text), &at);
}

void MooParser::syntaxError(std::string text)
{
    reportSyntax(peek(), std::move(text));
    throw SyntaxError{};
}

void MooParser::nameExpected(const char* after)
{
    if (isReservedWord(peek().kind) || at(Tok::ErrorLit))
        syntaxError(std::string("naam verwacht na '") + after + "', maar " + found(peek()) +
                    " (een sleutelwoord kan alleen als (\"naam\") worden gebruikt)");
    failExpected(std::string("naam of '(' verwacht na '") + after + "'");
}

void MooParser::reportUnknownFunction(const Token& name)
{
    const std::string_view text = lexer_.text(name);
    std::string message = "onbekende ingebouwde functie " + quoted(name);
    const Tok keyword = likelyKeyword(text, true);
    const std::string_view builtin = nearestBuiltin(text);
    if (keyword != Tok::Eof) {
        message += std::string(" (bedoelt u '") + spelling(keyword) + "'?)";
        typoCall_ = TypoCall{name.index, peek().index - 1};
        typoKeyword_ = keyword;
    }
    else if (!builtin.empty())
        message += " (bedoelt u '" + std::string(builtin) + "'?)";
    report(previousLine_, std::move(message), &name);
}

// The reserved word that WORD most likely misspells: one of those that take a
// parenthesized head when HEAD is set, else one of those that stand alone.
Tok MooParser::likelyKeyword(std::string_view word, bool head)
{
    static constexpr Tok kWithHead[] = {Tok::If, Tok::ElseIf, Tok::While, Tok::Fork, Tok::Except};
    static constexpr Tok kAlone[] = {Tok::Else,    Tok::EndIf,  Tok::EndFor,  Tok::EndWhile,
                                     Tok::EndFork, Tok::EndTry, Tok::Finally, Tok::Try};
    Tok best = Tok::Eof;
    int bestDistance = 3;
    for (Tok t : head ? std::span<const Tok>(kWithHead) : std::span<const Tok>(kAlone)) {
        const std::string_view k = spelling(t);
        const int limit = k.size() < 5 ? 1 : 2;
        const int d = editDistance(word, k, limit);
        if (d <= limit && d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    }
    return best;
}

void MooParser::takeMisspelledHead(const Token& word, Tok keyword)
{
    switch (keyword) {
    case Tok::If:
        finishIf(word, parseBody(Block::If, word));
        return;
    case Tok::While:
    case Tok::Fork: {
        loops_.push_back(Loop{{}, keyword == Tok::Fork});
        const Block kind = keyword == Tok::Fork ? Block::Fork : Block::While;
        const Tok end = parseBody(kind, word);
        loops_.pop_back();
        if (end == closerOf(kind))
            advance();
        return;
    }
    default: {
        // elseif, except: hand the enclosing block the word it was meant to be.
        Token replacement = word;
        replacement.kind = keyword;
        replacement.headDone = true;
        pushBack(replacement);
        return;
    }
    }
}

void MooParser::tooDeep()
{
    report(peek().line,
           "te diep genest: meer dan " + std::to_string(kMaxDepth) +
               " niveaus van haakjes, operatoren en blokken in elkaar",
           &peek());
    throw StopParsing{};
}

// Error paths live out of line, so that the recursive parse functions keep
// small stack frames.
void MooParser::failExpected(std::string_view expected)
{
    syntaxError(std::string(expected) + ", maar " + found(peek()));
}

void MooParser::failExpected(Tok kind)
{
    failExpected(quoted(Token{kind}) + " verwacht");
}

// ---- Statements ------------------------------------------------------------

const MooParser::Frame* MooParser::enclosingFrameTaking(const Token& word) const
{
    // frames_.back() is the block that could not take the word.
    for (std::size_t i = frames_.size() - 1; i-- > 0;) {
        if (blockTakes(frames_[i].kind, word.kind))
            return &frames_[i];
    }
    return nullptr;
}

// Whether a word that the block opened at COLUMN cannot take should close that
// block and go to an enclosing one. The grammar cannot tell a missing closer
// from a wrong or an extra one; the indentation of real code can: a word in
// line with the enclosing block's opener, or further out than this block's,
// belongs outside. (Unindented code thus gets the grammar's reading.)
bool MooParser::belongsOutside(const Token& word, uint32_t column) const
{
    const Frame* outer = enclosingFrameTaking(word);
    if (outer == nullptr)
        return false;
    return word.column == outer->column || word.column < column;
}

void MooParser::reportCloserExpected(Block kind, int32_t openerLine, const Token& word)
{
    reportSyntax(word, "'" + std::string(spelling(closerOf(kind))) + "' verwacht voor de '" +
                           openerOf(kind) + "' van regel " + std::to_string(openerLine) +
                           ", maar " + found(word));
}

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

// Skips what is left of a statement after a syntax error: up to and including
// the next ';', or up to a word that opens, continues or closes a statement,
// or up to the first token of a later line that can start a statement.
void MooParser::recover(uint64_t start)
{
    const uint64_t errorIndex = peek().index;
    // A reserved word in a name position ("x.endif", "$while") is a misused
    // name, not the start of the next statement.
    const bool misusedName = previousKind_ == Tok::Dot || previousKind_ == Tok::Colon ||
                             previousKind_ == Tok::Dollar;
    for (;;) {
        const Token& t = peek();
        if (t.kind == Tok::Eof)
            return;
        if (t.index > start && !(misusedName && t.index == errorIndex)) {
            if (isClauseWord(t.kind) || isStatementWord(t.kind))
                return;
            if (t.lineStart && startsStatement(t.kind))
                return;
        }
        const bool end = t.kind == Tok::Semicolon;
        advance();
        if (end) {
            // The faulty statement is over; what follows is judged afresh.
            quiet_ = false;
            return;
        }
    }
}

// After an error in the head of a block (the condition of an if, the list of
// a for), skips the rest of the head's line, so that the body is still read as
// the block's body.
void MooParser::recoverHeader(int32_t headerLine)
{
    for (;;) {
        const Token& t = peek();
        if (t.kind == Tok::Eof || t.line != headerLine || isClauseWord(t.kind) ||
            isStatementWord(t.kind))
            return;
        advance();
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

// An 'else' or 'elseif' after this if's 'else'. Reported; returns true when it
// closes this if and belongs to an enclosing one, false when it is taken here.
bool MooParser::misplacedAfterElse(const Token& ifKeyword)
{
    const Token& word = peek();
    reportSyntax(word, "'endif' verwacht voor de 'if' van regel " + std::to_string(ifKeyword.line) +
                           ", maar " + found(word) + ": na 'else' volgt alleen nog 'endif'");
    for (const Frame& frame : frames_)
        if (frame.kind == Block::If && (word.column == frame.column || word.column != ifKeyword.column))
            return true;
    return false;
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

// ---- Expressions -----------------------------------------------------------

MooParser::Expr MooParser::parseExpr()
{
    DepthGuard guard(*this);
    Expr target = parseConditional();
    if (!at(Tok::Assign))
        return target;
    advance();
    parseExpr();
    // The compiler judges the target once the right-hand side is complete.
    checkAssignmentTarget(target, peek().line);
    return Expr{};
}

void MooParser::checkAssignmentTarget(const Expr& target, int32_t line)
{
    switch (target.kind) {
    case ExprKind::Variable:
    case ExprKind::Property:
    case ExprKind::Index:
    case ExprKind::Range:
        return;
    case ExprKind::List:
        checkScatter(target, line);
        return;
    case ExprKind::Other:
        report(line, "links van '=' staat iets waaraan niets kan worden toegekend (alleen een "
                     "variabele, eigenschap, index of {lijst} van variabelen)");
        return;
    }
}

void MooParser::checkScatter(const Expr& list, int32_t line)
{
    if (list.items == 0)
        report(line, "lege lijst {} links van '=' in een verspreide toekenning");
    else if (!list.allSimple)
        report(line, "links van '=' in een verspreide toekenning {...} = ... mogen alleen "
                     "gewone variabelen staan");
    else if (list.splices > 1)
        report(line, "meer dan een '@'-doel in een verspreide toekenning");
    else if (list.items > kMaxScatterTargets)
        report(line, "te veel doelen in een verspreide toekenning (hoogstens 255)");
}

MooParser::Expr MooParser::parseConditional()
{
    Expr condition = parseLogical();
    if (!at(Tok::Question))
        return condition;
    advance();
    parseExpr();
    expect(Tok::Pipe);
    parseLogical();
    if (at(Tok::Question))
        syntaxError("'?' kan hier niet staan: zet de ene 'a ? b | c'-expressie binnen de "
                    "andere tussen haakjes");
    return Expr{};
}

MooParser::Expr MooParser::parseLogical()
{
    Expr left = parseComparison();
    while (at(Tok::OrOr) || at(Tok::AndAnd)) {
        advance();
        parseComparison();
        left = Expr{};
    }
    return left;
}

MooParser::Expr MooParser::parseComparison()
{
    Expr left = parseAdditive();
    for (;;) {
        switch (peek().kind) {
        case Tok::EqEq: case Tok::NotEq: case Tok::Less: case Tok::LessEq:
        case Tok::Greater: case Tok::GreaterEq: case Tok::In:
            advance();
            parseAdditive();
            left = Expr{};
            break;
        default:
            return left;
        }
    }
}

MooParser::Expr MooParser::parseAdditive()
{
    Expr left = parseMultiplicative();
    while (at(Tok::Plus) || at(Tok::Minus)) {
        advance();
        parseMultiplicative();
        left = Expr{};
    }
    return left;
}

MooParser::Expr MooParser::parseMultiplicative()
{
    Expr left = parsePower();
    while (at(Tok::Star) || at(Tok::Slash) || at(Tok::Percent)) {
        advance();
        parsePower();
        left = Expr{};
    }
    return left;
}

MooParser::Expr MooParser::parsePower()
{
    Expr base = parseUnary();
    if (!at(Tok::Caret))
        return base;
    advance();
    DepthGuard guard(*this);
    parsePower(); // right-associative
    return Expr{};
}

MooParser::Expr MooParser::parseUnary()
{
    if (!at(Tok::Minus) && !at(Tok::Bang))
        return parsePostfix();
    advance();
    DepthGuard guard(*this);
    parseUnary();
    return Expr{};
}

MooParser::Expr MooParser::parsePostfix()
{
    Expr e = parsePrimary();
    for (;;) {
        switch (peek().kind) {
        case Tok::Dot:
            advance();
            if (at(Tok::Ident)) {
                advance();
            } else if (accept(Tok::LParen)) {
                parseExpr();
                expect(Tok::RParen);
            } else {
                nameExpected(".");
            }
            e = Expr{ExprKind::Property};
            break;
        case Tok::Colon:
            advance();
            if (at(Tok::Ident)) {
                advance();
            } else if (accept(Tok::LParen)) {
                parseExpr();
                expect(Tok::RParen);
            } else {
                nameExpected(":");
            }
            if (!accept(Tok::LParen))
                failExpected("'(' verwacht na de naam van het werkwoord");
            parseArguments(Tok::RParen);
            e = Expr{};
            break;
        case Tok::LBracket: {
            advance();
            bool range = false;
            {
                struct Inside {
                    int& depth;
                    explicit Inside(int& d) : depth(d) { ++depth; }
                    ~Inside() { --depth; }
                } inside(indexDepth_);
                parseExpr();
                if (accept(Tok::DotDot)) {
                    range = true;
                    parseExpr();
                }
                if (!accept(Tok::RBracket))
                    failExpected(range ? "']' verwacht" : "']' of '..' verwacht");
            }
            const bool assignable = e.kind == ExprKind::Variable ||
                                    e.kind == ExprKind::Property || e.kind == ExprKind::Index;
            e = Expr{assignable ? (range ? ExprKind::Range : ExprKind::Index) : ExprKind::Other};
            break;
        }
        default:
            return e;
        }
    }
}

MooParser::Expr MooParser::parsePrimary()
{
    switch (peek().kind) {
    case Tok::Int: case Tok::Float: case Tok::Str: case Tok::Obj: case Tok::ErrorLit:
        advance();
        return Expr{};
    case Tok::Ident: {
        const Token name = advance();
        if (!accept(Tok::LParen))
            return Expr{ExprKind::Variable};
        parseArguments(Tok::RParen);
        const std::string_view text = lexer_.text(name);
        if (!isBuiltinFunction(text))
            reportUnknownFunction(name);
        return Expr{};
    }
    case Tok::Dollar:
        advance();
        if (at(Tok::Ident)) {
            advance();
            if (!accept(Tok::LParen))
                return Expr{ExprKind::Property};
            parseArguments(Tok::RParen);
            return Expr{};
        }
        if ((isReservedWord(peek().kind) && !at(Tok::In)) || at(Tok::ErrorLit))
            nameExpected("$");
        if (indexDepth_ == 0)
            report(peek().line, "'$' zonder naam (de lengte) mag alleen binnen de [ ] van een "
                                "index staan");
        return Expr{};
    case Tok::LParen: {
        advance();
        Expr inner = parseExpr();
        expect(Tok::RParen);
        return inner;
    }
    case Tok::LBrace:
        return parseList();
    case Tok::Backquote:
        advance();
        parseExpr();
        if (!accept(Tok::Bang))
            failExpected("'!' verwacht in de catch-expressie `... ! codes'");
        parseCodes();
        if (accept(Tok::Arrow))
            parseExpr();
        if (!accept(Tok::Quote))
            failExpected("afsluitende ''' van de catch-expressie verwacht");
        return Expr{};
    case Tok::Any:
        syntaxError(kAnyMisplaced);
    default:
        failExpected("expressie verwacht");
    }
}

// A list constructor, or the target list of a scattering assignment; a list
// holding '?' targets must be one and takes its '= expression' here.
MooParser::Expr MooParser::parseList()
{
    advance();
    Expr list{ExprKind::List};
    bool optional = false;
    if (!accept(Tok::RBrace)) {
        for (;;) {
            if (accept(Tok::Question)) {
                optional = true;
                if (!accept(Tok::Ident))
                    failExpected("naam verwacht na '?' in een verspreide toekenning");
                if (accept(Tok::Assign))
                    parseExpr();
            } else {
                const bool splice = accept(Tok::At);
                if (splice)
                    ++list.splices;
                if (parseExpr().kind != ExprKind::Variable)
                    list.allSimple = false;
            }
            ++list.items;
            if (accept(Tok::Comma))
                continue;
            if (!accept(Tok::RBrace))
                failExpected("',' of '}' verwacht");
            break;
        }
    }
    if (!optional)
        return list;
    if (!accept(Tok::Assign))
        failExpected("'=' verwacht na een lijst met '?'-doelen");
    parseExpr();
    checkScatter(list, peek().line);
    return Expr{};
}

void MooParser::parseArguments(Tok close)
{
    if (accept(close))
        return;
    for (;;) {
        accept(Tok::At);
        parseExpr();
        if (accept(Tok::Comma))
            continue;
        if (!accept(close))
            failExpected(close == Tok::RParen ? "',' of ')' verwacht" : "',' of '}' verwacht");
        return;
    }
}

// The codes of an except arm or a catch expression: ANY, or a non-empty list
// of expressions. Returns true for ANY.
bool MooParser::parseCodes()
{
    if (accept(Tok::Any))
        return true;
    for (;;) {
        accept(Tok::At);
        parseExpr();
        if (!accept(Tok::Comma))
            return false;
    }
}

} // namespace mooparser
