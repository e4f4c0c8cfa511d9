// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooUnparser.h"

#include "MooBuiltins.h"
#include "MooLiterals.h"

namespace mooparser {

namespace {

// Turns a syntax tree into listing lines in two passes over the same nodes. The first pass
// records, for each variable name in lower case, the first spelling met; the second prints
// statements into lines_ and looks names up, so naming has to finish before printing starts.
// Statement printers append to lines_ and recurse with a larger indent, while expression printers
// only append to a string their caller owns. Brackets come from comparing the parent operator's
// rank with the child's. Nodes refer to each other by index into the tree, and a negative index
// means there is no node.
constexpr uint32_t kStep = 2;

// Binding strength as the server's unparser ranks it; loosest first.
enum Precedence : int {
    // Only the order of these values matters: the bracket helpers compare them with > and >=, and
    // full parenthesizing brackets whatever ranks below kPostfix.
    kAssign = 1,
    kConditional = 2,
    kLogical = 3,
    kComparison = 4,
    kAdditive = 5,
    kMultiplicative = 6,
    kPower = 7,
    kUnary = 8,
    kPostfix = 9,
    kPrimary = 10,
};

// An operator without a case of its own ranks as kPower, as Caret does. A new binary operator
// needs a case both here and in binaryText, or it would be listed as " ^ ".
int binaryPrecedence(Tok op)
{
    switch (op) {
    case Tok::OrOr: case Tok::AndAnd: return kLogical;
    case Tok::EqEq: case Tok::NotEq: case Tok::Less: case Tok::LessEq: case Tok::Greater:
    case Tok::GreaterEq: case Tok::In:
        return kComparison;
    case Tok::Plus: case Tok::Minus: return kAdditive;
    case Tok::Star: case Tok::Slash: case Tok::Percent: return kMultiplicative;
    default: return kPower;
    }
}

const char* binaryText(Tok op)
{
    switch (op) {
    case Tok::OrOr: return " || ";
    case Tok::AndAnd: return " && ";
    case Tok::EqEq: return " == ";
    case Tok::NotEq: return " != ";
    case Tok::Less: return " < ";
    case Tok::LessEq: return " <= ";
    case Tok::Greater: return " > ";
    case Tok::GreaterEq: return " >= ";
    case Tok::In: return " in ";
    case Tok::Plus: return " + ";
    case Tok::Minus: return " - ";
    case Tok::Star: return " * ";
    case Tok::Slash: return " / ";
    case Tok::Percent: return " % ";
    default: return " ^ ";
    }
}

// Changes ASCII letters only, so the result does not depend on the locale. Storing and looking up
// in names_ both go through here, which is what makes the comparison ignore case.
std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// The variables every verb has, in the spelling the server gives them.
constexpr std::string_view kBuiltinVariables[] = {
    "NUM",  "OBJ",  "STR",    "LIST",    "ERR",     "player", "this",    "caller", "verb",
    "args", "argstr", "dobj", "dobjstr", "prepstr", "iobj",   "iobjstr", "INT",    "FLOAT",
};

} // namespace

// Seeds the table before any name of the tree is read, so the server's spelling wins over the
// verb's own: "Player" in the source is listed as "player", and "num" as "NUM". The tree is held
// by reference and has to outlive this object.
MooUnparser::MooUnparser(const MooSyntaxTree& tree, bool fullyParenthesized)
    : tree_(tree), fullyParenthesized_(fullyParenthesized)
{
    for (std::string_view name : kBuiltinVariables)
        names_.emplace(lower(name), name);
}

std::vector<ListedLine> MooUnparser::listing()
{
    // The previous call moved lines_ out, which leaves its contents unspecified; clearing makes a
    // repeated call start from an empty list.
    lines_.clear();
    if (tree_.nodes.empty())
        return {};
    // Node 0 is the root and its a is the first statement. A spelling can come from further down
    // than the line that shows it: in "for X in (l) x = 1; endfor" the body's x is registered
    // first, and the header then prints "for x in (l)".
    nameStatements(tree_[0].a);
    statements(tree_[0].a, 0);
    return std::move(lines_);
}

// ---- Names -------------------------------------------------------------------
// The server keeps one spelling per variable, compared without case: the one
// it met first. Loop, fork and except variables are met only after their
// block's body, and a '?name = default' target after its default.

void MooUnparser::name(std::string_view text)
{
    // try_emplace leaves an existing entry alone, which is how the first spelling wins. Empty text
    // means the construct has no name, as with a plain while. The map keeps a view, so the text
    // behind it must stay alive until printing is done.
    if (!text.empty())
        names_.try_emplace(lower(text), text);
}

std::string_view MooUnparser::spelled(std::string_view text) const
{
    const auto it = names_.find(lower(text));
    return it != names_.end() ? it->second : text;
}

// Reads the same fields that the statement printers use. A statement kind added there needs a case
// here too, or its variables would not take part in choosing the spelling.
void MooUnparser::nameStatements(int32_t first)
{
    for (int32_t i = first; i >= 0; i = tree_[i].next) {
        const SyntaxNode& s = tree_[i];
        switch (s.kind) {
        case SyntaxKind::ExprStmt:
        case SyntaxKind::Return:
            if (s.a >= 0)
                nameExpression(s.a);
            break;
        case SyntaxKind::Break:
        case SyntaxKind::Continue:
            // A loop's own name is registered after its body, so the label on a break inside that
            // body can decide how the loop's header spells it.
            name(s.text);
            break;
        case SyntaxKind::If:
            for (int32_t arm = s.a; arm >= 0; arm = tree_[arm].next) {
                if (tree_[arm].a >= 0)
                    nameExpression(tree_[arm].a);
                nameStatements(tree_[arm].b);
            }
            break;
        case SyntaxKind::ForList:
        case SyntaxKind::ForRange:
            nameExpression(s.a);
            if (s.b >= 0)
                nameExpression(s.b);
            nameStatements(s.c);
            name(s.text);
            break;
        case SyntaxKind::While:
        case SyntaxKind::Fork:
            nameExpression(s.a);
            nameStatements(s.b);
            name(s.text);
            break;
        case SyntaxKind::Try:
            nameStatements(s.a);
            // An arm without codes has an empty chain in a, and name() ignores the empty text of
            // an arm without a variable, so all arms can take the same path.
            for (int32_t arm = s.b; arm >= 0; arm = tree_[arm].next) {
                nameExpressions(tree_[arm].a);
                nameStatements(tree_[arm].b);
                name(tree_[arm].text);
            }
            break;
        default:
            break;
        }
    }
}

void MooUnparser::nameExpressions(int32_t first)
{
    for (int32_t i = first; i >= 0; i = tree_[i].next)
        nameExpression(i);
}

// The order of visits is the result: in "Foo + foo" the left operand is met first and both print
// as "Foo". Callers test optional children beforehand, because the node index must be valid here.
void MooUnparser::nameExpression(int32_t node)
{
    const SyntaxNode& e = tree_[node];
    switch (e.kind) {
    case SyntaxKind::Variable:
        name(e.text);
        return;
    case SyntaxKind::Optional:
        // With "{?X = x} = args" the default's x is registered before the target's X, so the
        // listing shows "?x = x".
        if (e.a >= 0)
            nameExpression(e.a);
        name(e.text);
        return;
    case SyntaxKind::Call:
    case SyntaxKind::List:
        nameExpressions(e.a); // arguments and items run on through next
        return;
    case SyntaxKind::Catch:
        nameExpression(e.a);
        nameExpressions(e.b);
        if (e.c >= 0)
            nameExpression(e.c);
        return;
    case SyntaxKind::VerbCall:
        if (e.a >= 0)
            nameExpression(e.a);
        if (e.b >= 0)
            nameExpression(e.b);
        nameExpressions(e.c);
        return;
    default:
        // Suits kinds whose fields each hold a single expression. A kind with a chain in one of
        // its fields needs its own case, since only the first item would be visited here.
        for (int32_t child : {e.a, e.b, e.c})
            if (child >= 0)
                nameExpression(child);
        return;
    }
}

// ---- Statements ----------------------------------------------------------------

void MooUnparser::emit(std::string text, uint32_t indent, const SyntaxNode& at, bool closes)
{
    lines_.push_back(ListedLine{std::move(text), indent, at.line, at.column, closes});
}

// Takes the position where the block ends rather than where it starts, so the end word points at
// its own place in the source.
void MooUnparser::emitEnd(const char* word, uint32_t indent, const SyntaxNode& block)
{
    lines_.push_back(ListedLine{word, indent, block.endLine, block.endColumn, true});
}

// A negative first prints nothing, so an empty body leaves just the header and the end word.
void MooUnparser::statements(int32_t first, uint32_t indent)
{
    for (int32_t i = first; i >= 0; i = tree_[i].next)
        statement(tree_[i], indent);
}

// Calls to emit follow listing order: header, body, end word. Each line's text is complete before
// it is emitted, and the body is printed by a recursive call one step deeper.
void MooUnparser::statement(const SyntaxNode& s, uint32_t indent)
{
    std::string text;
    switch (s.kind) {
    case SyntaxKind::ExprStmt:
        expression(s.a, text);
        emit(text + ";", indent, s);
        return;
    case SyntaxKind::Return:
        text = "return";
        if (s.a >= 0) {
            text += ' ';
            expression(s.a, text);
        }
        emit(text + ";", indent, s);
        return;
    case SyntaxKind::Break:
    case SyntaxKind::Continue:
        text = s.kind == SyntaxKind::Break ? "break" : "continue";
        if (!s.text.empty())
            text.append(" ").append(spelled(s.text));
        emit(text + ";", indent, s);
        return;
    case SyntaxKind::If:
        ifStatement(s, indent);
        return;
    case SyntaxKind::ForList:
    case SyntaxKind::ForRange:
        text.append("for ").append(spelled(s.text)).append(" in ");
        // The brackets tell the two loops apart: "for x in (l)" walks a list, "for x in [1..5]" a
        // range, whose upper bound is in b.
        text += s.kind == SyntaxKind::ForList ? '(' : '[';
        expression(s.a, text);
        if (s.kind == SyntaxKind::ForRange) {
            text += "..";
            expression(s.b, text);
        }
        text += s.kind == SyntaxKind::ForList ? ')' : ']';
        emit(std::move(text), indent, s);
        statements(s.c, indent + kStep);
        emitEnd("endfor", indent, s);
        return;
    case SyntaxKind::While:
    case SyntaxKind::Fork:
        text = s.kind == SyntaxKind::While ? "while " : "fork ";
        if (!s.text.empty())
            text.append(spelled(s.text)).append(" ");
        text += '(';
        expression(s.a, text);
        text += ')';
        emit(std::move(text), indent, s);
        statements(s.b, indent + kStep);
        emitEnd(s.kind == SyntaxKind::While ? "endwhile" : "endfork", indent, s);
        return;
    case SyntaxKind::Try:
        tryStatement(s, indent);
        return;
    default:
        return;
    }
}

void MooUnparser::ifStatement(const SyntaxNode& s, uint32_t indent)
{
    for (int32_t i = s.a; i >= 0; i = tree_[i].next) {
        const SyntaxNode& arm = tree_[i];
        if (arm.kind == SyntaxKind::ElseArm) {
            // The compiled code cannot tell an empty 'else' from none: the
            // server lists none.
            if (arm.b < 0)
                continue;
            emit("else", indent, arm, true);
        } else {
            std::string text = arm.kind == SyntaxKind::IfArm ? "if (" : "elseif (";
            expression(arm.a, text);
            text += ')';
            // The "if" line opens the block. Later arms end the body above them, so they are
            // marked as closing.
            emit(std::move(text), indent, arm, arm.kind != SyntaxKind::IfArm);
        }
        statements(arm.b, indent + kStep);
    }
    emitEnd("endif", indent, s);
}

void MooUnparser::tryStatement(const SyntaxNode& s, uint32_t indent)
{
    emit("try", indent, s);
    statements(s.a, indent + kStep);
    for (int32_t i = s.b; i >= 0; i = tree_[i].next) {
        const SyntaxNode& arm = tree_[i];
        if (arm.kind == SyntaxKind::FinallyArm) {
            emit("finally", indent, arm, true);
        } else {
            std::string text = "except ";
            if (!arm.text.empty())
                text.append(spelled(arm.text)).append(" ");
            text += '(';
            // Codes print as a comma-separated list, and an arm without codes prints the word ANY,
            // as in "except e (ANY)".
            if (arm.a >= 0)
                arguments(arm.a, text);
            else
                text += "ANY";
            text += ')';
            emit(std::move(text), indent, arm, true);
        }
        statements(arm.b, indent + kStep);
    }
    emitEnd("endtry", indent, s);
}

// ---- Expressions -----------------------------------------------------------------

// A literal number, or a minus before one: the server's compiler folds the
// minus into the number ("-(-5)" is 5).
bool MooUnparser::folded(int32_t node, Number& out) const
{
    const SyntaxNode& e = tree_[node];
    if (e.kind == SyntaxKind::Literal && e.op == Tok::Int) {
        out = Number{false, literals::integerValue(e.text), 0};
        return true;
    }
    if (e.kind == SyntaxKind::Literal && e.op == Tok::Float) {
        out = Number{true, 0, literals::floatValue(e.text)};
        return true;
    }
    // Recurses down to the literal and applies one minus per level on the way back. Anything else
    // under the minus, as in "-x", gives false and leaves out untouched.
    if (e.kind != SyntaxKind::Negate || !folded(e.a, out))
        return false;
    if (out.isFloat)
        out.real = -out.real;
    else
        out.integer = static_cast<int32_t>(0u - static_cast<uint32_t>(out.integer));
    return true;
}

int MooUnparser::precedence(int32_t node) const
{
    const SyntaxNode& e = tree_[node];
    switch (e.kind) {
    case SyntaxKind::Assign: return kAssign;
    case SyntaxKind::Conditional: return kConditional;
    case SyntaxKind::Binary: return binaryPrecedence(e.op);
    case SyntaxKind::Negate: {
        Number n;
        // A folded minus is part of the number and so counts as an atom: "-5[1]" needs no
        // brackets, while the unfolded minus in "(-x)[1]" ranks 8 against 9 and keeps them.
        return folded(node, n) ? kPrimary : kUnary;
    }
    case SyntaxKind::Not: return kUnary;
    case SyntaxKind::Property: case SyntaxKind::VerbCall: case SyntaxKind::Index:
    case SyntaxKind::Range:
        return kPostfix;
    default: return kPrimary;
    }
}

// For the side where a child of equal rank groups correctly by itself. The left child of "a - b -
// c" ranks 5 under a parent of 5 and stays bare; in "(a + b) * c" 6 > 5 adds the brackets.
void MooUnparser::bracketLess(int parent, int32_t child, std::string& out) const
{
    const int p = precedence(child);
    const bool parens = (fullyParenthesized_ && p < kPostfix) || parent > p;
    if (parens)
        out += '(';
    expression(child, out);
    if (parens)
        out += ')';
}

// For the side where equal rank would group differently. In "a - (b - c)" the right child ranks 5
// under a parent of 5, so the brackets stay; without them the text would read as "(a - b) - c".
void MooUnparser::bracketLessOrEqual(int parent, int32_t child, std::string& out) const
{
    const int p = precedence(child);
    const bool parens = (fullyParenthesized_ && p < kPostfix) || parent >= p;
    if (parens)
        out += '(';
    expression(child, out);
    if (parens)
        out += ')';
}

void MooUnparser::arguments(int32_t first, std::string& out) const
{
    for (int32_t i = first; i >= 0; i = tree_[i].next) {
        expression(i, out);
        if (tree_[i].next >= 0)
            out += ", ";
    }
}

// Integers, floats and strings are turned into their value and written out again instead of being
// copied, so the source's way of writing them is not kept.
void MooUnparser::literal(const SyntaxNode& e, std::string& out) const
{
    switch (e.op) {
    case Tok::Int: out += literals::integerText(literals::integerValue(e.text)); return;
    case Tok::Float: out += literals::floatText(literals::floatValue(e.text)); return;
    case Tok::Str: out += literals::stringText(literals::stringValue(e.text)); return;
    case Tok::Obj: out += literals::objectText(e.text); return;
    default: out += literals::errorText(e.text); return;
    }
}

// The name after '.' or ':' when it prints bare: a name token, or a string
// literal that reads as one. Empty when it needs "(expression)".
std::string MooUnparser::nameOf(const SyntaxNode& e) const
{
    // A name token leaves b unset. 'x.("foo")' comes out as "x.foo", while "foo bar" is no plain
    // name and stays a bracketed string.
    if (e.b < 0)
        return std::string(e.text);
    const SyntaxNode& n = tree_[e.b];
    if (n.kind != SyntaxKind::Literal || n.op != Tok::Str)
        return {};
    std::string value = literals::stringValue(n.text);
    return literals::isPlainName(value) ? value : std::string();
}

// Whether OBJECT.name is written $name: no object ($name itself) or #0.
bool MooUnparser::systemName(int32_t object) const
{
    if (object < 0)
        return true;
    const SyntaxNode& o = tree_[object];
    return o.kind == SyntaxKind::Literal && o.op == Tok::Obj && literals::objectNumber(o.text) == 0;
}

void MooUnparser::selector(const SyntaxNode& e, int32_t object, std::string& out, char mark) const
{
    const std::string name = nameOf(e);
    // Both marks share the short form: "#0.foo" becomes "$foo" and "#0:foo(1)" becomes "$foo(1)",
    // with expression() adding the arguments. A computed name on #0 keeps the long form.
    if (!name.empty() && systemName(object)) {
        out += '$';
        out += name;
        return;
    }
    bracketLess(kPostfix, object, out);
    Number n;
    // folded() also recognizes "-1", which gets no brackets either and so needs the same blank.
    if (mark == '.' && folded(object, n) && !n.isFloat)
        out += ' '; // "1.x" would read as a float
    out += mark;
    if (!name.empty()) {
        out += name;
    } else {
        out += '(';
        expression(e.b, out);
        out += ')';
    }
}

// Appends the node without brackets around it; a caller that may need them goes through the
// bracket helpers. Children already enclosed by delimiters, such as an index or an argument, are
// printed directly.
void MooUnparser::expression(int32_t node, std::string& out) const
{
    const SyntaxNode& e = tree_[node];
    switch (e.kind) {
    case SyntaxKind::Literal:
        literal(e, out);
        return;
    case SyntaxKind::Variable:
        out += spelled(e.text);
        return;
    case SyntaxKind::Property:
        selector(e, e.a, out, '.');
        return;
    case SyntaxKind::VerbCall:
        selector(e, e.a, out, ':');
        out += '(';
        arguments(e.c, out);
        out += ')';
        return;
    case SyntaxKind::Index:
    case SyntaxKind::Range:
        bracketLess(kPostfix, e.a, out);
        out += '[';
        expression(e.b, out);
        // In "x[2..$]" b is the 2 and c is a Length node, which prints as the dollar sign.
        if (e.kind == SyntaxKind::Range) {
            out += "..";
            expression(e.c, out);
        }
        out += ']';
        return;
    case SyntaxKind::Length:
        out += '$';
        return;
    case SyntaxKind::Binary: {
        const int p = binaryPrecedence(e.op);
        // The helpers swap sides here: "(a ^ b) ^ c" keeps its brackets because 7 >= 7, and "a ^
        // (b ^ c)" loses them because 7 > 7 is false.
        if (e.op == Tok::Caret) { // right-associative
            bracketLessOrEqual(p, e.a, out);
            out += binaryText(e.op);
            bracketLess(p, e.b, out);
        } else {
            bracketLess(p, e.a, out);
            out += binaryText(e.op);
            bracketLessOrEqual(p, e.b, out);
        }
        return;
    }
    case SyntaxKind::Negate: {
        Number n;
        if (folded(node, n)) {
            out += n.isFloat ? literals::floatText(n.real) : literals::integerText(n.integer);
            return;
        }
        out += '-';
        // "-(a + b)" keeps its brackets since 8 > 5, while "-(-x)" becomes "--x" since 8 > 8 is
        // false.
        bracketLess(kUnary, e.a, out);
        return;
    }
    case SyntaxKind::Not:
        out += '!';
        bracketLess(kUnary, e.a, out);
        return;
    case SyntaxKind::Assign:
        // Neither side is bracketed, even in the fully parenthesized form: "a = b = 1" already
        // reads as "a = (b = 1)".
        expression(e.a, out);
        out += " = ";
        expression(e.b, out);
        return;
    case SyntaxKind::Call: {
        const BuiltinFunction* f = findBuiltin(e.text);
        // A known function is listed under the table's name for it, an unknown one as the source
        // wrote it.
        out += f != nullptr ? f->name : e.text;
        out += '(';
        arguments(e.a, out);
        out += ')';
        return;
    }
    case SyntaxKind::List:
        out += '{';
        arguments(e.a, out);
        out += '}';
        return;
    case SyntaxKind::Splice:
        out += '@';
        expression(e.a, out);
        return;
    case SyntaxKind::Optional:
        out += '?';
        out += spelled(e.text);
        if (e.a >= 0) {
            out += " = ";
            expression(e.a, out);
        }
        return;
    case SyntaxKind::Conditional:
        // A conditional in the first or last place ranks 2 against 2 and gets brackets, so "a ? b
        // | (c ? d | e)" keeps them. The middle part stands between "?" and "|" and needs none.
        bracketLessOrEqual(kConditional, e.a, out);
        out += " ? ";
        expression(e.b, out);
        out += " | ";
        bracketLessOrEqual(kConditional, e.c, out);
        return;
    case SyntaxKind::Catch:
        out += '`';
        expression(e.a, out);
        out += " ! ";
        if (e.b >= 0)
            arguments(e.b, out);
        else
            out += "ANY";
        if (e.c >= 0) {
            out += " => ";
            expression(e.c, out);
        }
        out += '\'';
        return;
    default:
        return;
    }
}

} // namespace mooparser
