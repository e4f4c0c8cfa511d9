// SPDX-License-Identifier: GPL-3.0-or-later
// Expressions, loosest binding first, down to primaries, list constructors and argument
// lists, with the compiler's checks on assignment and scattering targets, '$' outside an
// index and calls of unknown built-in functions.

#include "MooParser.h"

#include "MooBuiltins.h"
#include "MooLexer.h"
#include "MooParserInternal.h"

namespace mooparser {

namespace {

// Exactly 255 targets still pass; the 256th brings the message.
constexpr uint32_t kMaxScatterTargets = 255;

} // namespace

// Each level below parses its operands with the next tighter one and hands up a single operand
// unchanged, so a plain variable or list arrives here with its kind intact. Once an operator is
// applied the result is a default Expr of kind Other, which is how "a + b = 1" is caught. The
// right-hand side recurses into parseExpr, so "a = b = 1" groups from the right.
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

// The tests form one chain, so a list gets at most one message. Both ways to a scattering end
// here: parseExpr through checkAssignmentTarget, and parseList itself for lists with '?' targets.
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
    // The middle part is a full expression, so another conditional may stand there, but this last
    // part is only a logical one. In "a ? b | c ? d | e" it therefore stops before the second '?',
    // which the next test reports.
    parseLogical();
    if (at(Tok::Question))
        syntaxError("'?' kan hier niet staan: zet de ene 'a ? b | c'-expressie binnen de "
                    "andere tussen haakjes");
    return Expr{};
}

MooParser::Expr MooParser::parseLogical()
{
    Expr left = parseComparison();
    // '||' and '&&' share one level and group from the left: "a || b && c" is read as "(a || b) &&
    // c".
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

// The base is a unary expression, so a minus binds tighter than '^': "-a ^ b" is read as "(-a) ^
// b".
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
    // A row of signs such as "- - - x" recurses here without passing through parseExpr, so this
    // level needs a depth guard of its own.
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
            // What stands before the '.' does not matter for assignment: even after a call the
            // result counts as a property and may be a target.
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
                // The destructor lowers the count on every way out, also when a syntax error is
                // thrown between the brackets. Otherwise a later '$' outside an index would pass
                // the check in parsePrimary.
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
            // An index can be stacked, as in "x[1][2] = v", but Range is absent here: "x[1..2]" is
            // a valid target and "x[1..2][3]" is not. Indexing a call result or a list constructor
            // gives kind Other as well.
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
        // The name is judged after its arguments have been read. An unknown function is reported
        // without leaving the expression, so parsing goes on behind the ')'.
        const std::string_view text = lexer_.text(name);
        if (!isBuiltinFunction(text))
            reportUnknownFunction(name);
        return Expr{};
    }
    case Tok::Dollar:
        advance();
        if (at(Tok::Ident)) {
            advance();
            // "$name" alone is a property and thus assignable; with arguments it is a call and is
            // not.
            if (!accept(Tok::LParen))
                return Expr{ExprKind::Property};
            parseArguments(Tok::RParen);
            return Expr{};
        }
        // A reserved word or error code behind '$' is taken for a misplaced name. 'in' is exempt
        // because it can be the operator after a bare '$', as in "x[$ in y]".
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
        // The inner kind is passed on, so "(x) = 1" is accepted just like "x = 1".
        return inner;
    }
    case Tok::LBrace:
        return parseList();
    case Tok::Backquote:
        advance();
        parseExpr();
        // The guarded expression ends by itself at this '!', because parseUnary takes a '!' only
        // in front of an operand, and "!=" is a token of its own.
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
    // For "{a, ?b = 2, @c}" the loop ends with three items, one splice and allSimple still true.
    // An ordinary list is counted the same way, since only a later '=' tells whether it is a
    // target.
    Expr list{ExprKind::List};
    bool optional = false;
    if (!accept(Tok::RBrace)) {
        for (;;) {
            if (accept(Tok::Question)) {
                optional = true;
                // Only a bare name is accepted behind '?', so an optional target has no need to
                // touch allSimple. Its default may be any expression.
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
    // Without '?' targets the '=' is left for parseExpr to find. With them the list has no meaning
    // as a value, so the '=' is required and used up here, and the result is no longer assignable.
    if (!optional)
        return list;
    if (!accept(Tok::Assign))
        failExpected("'=' verwacht na een lijst met '?'-doelen");
    parseExpr();
    checkScatter(list, peek().line);
    return Expr{};
}

// The caller has already taken the opening bracket. An empty list is accepted only at the start:
// after a comma an argument must follow, so "f(1,)" fails in parsePrimary.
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
    // ANY counts only as the first and sole code. After a comma it reaches parsePrimary, which
    // rejects it as misplaced.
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
