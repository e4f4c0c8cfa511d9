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

// Reads an expression by recursive descent: each level calls the next tighter one for its
// operands, and parsePrimary comes back to parseExpr inside brackets, lists and arguments. What
// travels up is an Expr, whose kind says whether it may stand left of '=' and whose node is its
// place in the tree, or -1 when no tree is filled. Alongside, FHeight follows the server's parse
// stack: a construct notes the height where it starts and sets it back once complete. Grammar
// faults leave through calls that do not return, while the compiler's checks only report and let
// the reading go on.
constexpr uint32_t kMaxScatterTargets = 255;

}  // namespace

// Each level leaves one symbol, the expression, where it began on the server's parse
// stack; an operator and its left side stay there while the right side is read.
MooParser::Expr MooParser::parseExpr() {
  const int32_t start = FHeight;
  // A target is read as an ordinary expression first, since nothing before the '=' tells it from a
  // value.
  Expr target = parseConditional();
  if (!at(Tok::Assign)) return target;
  advance();
  // Calling the same level again groups to the right: a = b = 3 is read as a = (b = 3).
  const Expr value = parseExpr();
  // The compiler judges the target once the right-hand side is complete.
  checkAssignmentTarget(target, peek().line);
  reducedTo(start + 1);
  return operatorNode(SyntaxKind::Assign, Tok::Assign, target.node, value.node);
}

// Only the kind counts, not the spelling. Other stands for whatever cannot be stored into, such as
// a literal, a call or the result of an operator. A list needs a closer look, because its items
// decide.
void MooParser::checkAssignmentTarget(const Expr& target, int32_t line) {
  switch (target.kind) {
    case ExprKind::Variable:
    case ExprKind::Property:
    case ExprKind::Index:
    case ExprKind::Range: return;
    case ExprKind::List: checkScatter(target, line); return;
    case ExprKind::Other:
      report(line,
             "links van '=' staat iets waaraan niets kan worden toegekend (alleen een "
             "variabele, eigenschap, index of {lijst} van variabelen)");
      return;
  }
}

// The tests form one chain, so a list gets at most one message, that of the first rule it breaks.
// Both plain lists before an '=' and lists with '?' targets come here, the latter straight from
// parseList.
void MooParser::checkScatter(const Expr& list, int32_t line) {
  if (list.items == 0)
    report(line, "lege lijst {} links van '=' in een verspreide toekenning");
  else if (!list.allSimple)
    report(line,
           "links van '=' in een verspreide toekenning {...} = ... mogen alleen "
           "gewone variabelen staan");
  else if (list.splices > 1)
    report(line, "meer dan een '@'-doel in een verspreide toekenning");
  else if (list.items > kMaxScatterTargets)
    report(line, "te veel doelen in een verspreide toekenning (hoogstens 255)");
}

// The middle part is a full expression and may hold an assignment or another conditional, because
// the '|' closes it off. The last part is only a logical expression, so a second '?' after it is
// refused here instead of being grouped one way or the other.
MooParser::Expr MooParser::parseConditional() {
  const int32_t start = FHeight;
  Expr condition = parseLogical();
  if (!at(Tok::Question)) return condition;
  advance();
  const Expr yes = parseExpr();
  expect(Tok::Pipe);
  const Expr no = parseLogical();
  if (at(Tok::Question))
    syntaxError(
        "'?' kan hier niet staan: zet de ene 'a ? b | c'-expressie binnen de "
        "andere tussen haakjes");
  reducedTo(start + 1);
  Expr e = operatorNode(SyntaxKind::Conditional, Tok::Question, condition.node, yes.node);
  // operatorNode takes two children, so the third is filled in afterwards. Without a tree there is
  // no node to reach, hence the test.
  if (e.node >= 0) nodeAt(e.node).c = no.node;
  return e;
}

// '||' and '&&' share one level and group from the left: a || b && c is read as (a || b) && c.
MooParser::Expr MooParser::parseLogical() {
  const int32_t start = FHeight;
  Expr left = parseComparison();
  while (at(Tok::OrOr) || at(Tok::AndAnd)) {
    const Tok op = advance().kind;
    const Expr right = parseComparison();
    // Starting at height 10, the left side leaves 11, the operator makes 12 and the right side 13;
    // this goes back to 11. A long chain therefore needs no more of the stack than a short one.
    reducedTo(start + 1);
    left = operatorNode(SyntaxKind::Binary, op, left.node, right.node);
  }
  return left;
}

// Comparisons chain from the left like the other binary levels, and 'in' is one of them: 1 < 2 < 3
// is read as (1 < 2) < 3.
MooParser::Expr MooParser::parseComparison() {
  const int32_t start = FHeight;
  Expr left = parseAdditive();
  for (;;) {
    switch (peek().kind) {
      case Tok::EqEq:
      case Tok::NotEq:
      case Tok::Less:
      case Tok::LessEq:
      case Tok::Greater:
      case Tok::GreaterEq:
      case Tok::In: {
        const Tok op = advance().kind;
        const Expr right = parseAdditive();
        reducedTo(start + 1);
        left = operatorNode(SyntaxKind::Binary, op, left.node, right.node);
        break;
      }
      default: return left;
    }
  }
}

MooParser::Expr MooParser::parseAdditive() {
  const int32_t start = FHeight;
  Expr left = parseMultiplicative();
  while (at(Tok::Plus) || at(Tok::Minus)) {
    const Tok op = advance().kind;
    const Expr right = parseMultiplicative();
    reducedTo(start + 1);
    left = operatorNode(SyntaxKind::Binary, op, left.node, right.node);
  }
  return left;
}

MooParser::Expr MooParser::parseMultiplicative() {
  const int32_t start = FHeight;
  Expr left = parsePower();
  while (at(Tok::Star) || at(Tok::Slash) || at(Tok::Percent)) {
    const Tok op = advance().kind;
    const Expr right = parsePower();
    reducedTo(start + 1);
    left = operatorNode(SyntaxKind::Binary, op, left.node, right.node);
  }
  return left;
}

// Both sides start at the unary level, so -2 ^ 2 is read as (-2) ^ 2 and 2 ^ -1 needs no brackets.
// Unlike in the left-grouping levels, every '^' and its left side stay on the stack until the last
// exponent is read, so here the length of a chain does count towards kMaxStackSymbols.
MooParser::Expr MooParser::parsePower() {
  const int32_t start = FHeight;
  Expr base = parseUnary();
  if (!at(Tok::Caret)) return base;
  advance();
  const Expr exponent = parsePower();  // right-associative
  reducedTo(start + 1);
  return operatorNode(SyntaxKind::Binary, Tok::Caret, base.node, exponent.node);
}

MooParser::Expr MooParser::parseUnary() {
  if (!at(Tok::Minus) && !at(Tok::Bang)) return parsePostfix();
  const int32_t start = FHeight;
  const Tok op = advance().kind;
  // The operand may start with another sign, as in !-x, and takes its suffixes first: -a.b negates
  // the property a.b.
  const Expr operand = parseUnary();
  reducedTo(start + 1);
  return operatorNode(op == Tok::Minus ? SyntaxKind::Negate : SyntaxKind::Not, op, operand.node);
}

MooParser::Expr MooParser::parsePostfix() {
  const int32_t start = FHeight;
  Expr e = parsePrimary();
  // Each suffix wraps what was read so far and replaces its kind, so the last one decides whether
  // the whole can be assigned to: a:b().c can, a.b:c() cannot.
  for (;;) {
    switch (peek().kind) {
      case Tok::Dot:
      case Tok::Colon: {
        const bool verb = advance().kind == Tok::Colon;
        Token name;
        // Stays -1 for a name written out. With a computed name, as in a.("b"), it holds the
        // expression, and the name token keeps its default value.
        int32_t nameExpr = -1;
        if (at(Tok::Ident)) {
          name = advance();
        } else if (accept(Tok::LParen)) {
          nameExpr = parseExpr().node;
          expect(Tok::RParen);
        } else {
          nameExpected(verb ? ":" : ".");
        }
        int32_t arguments = -1;
        if (verb) {
          if (!accept(Tok::LParen)) failExpected("'(' verwacht na de naam van het werkwoord");
          arguments = parseArguments(Tok::RParen);
        }
        reducedTo(start + 1);
        // The next line overwrites e, so its node is taken out first to become the child of the
        // new one.
        const int32_t object = e.node;
        e = Expr{verb ? ExprKind::Other : ExprKind::Property};
        e.node = addNode(verb ? SyntaxKind::VerbCall : SyntaxKind::Property, name, object, nameExpr,
                         arguments, &name);
        break;
      }
      case Tok::LBracket: {
        advance();
        bool range = false;
        int32_t from = -1, to = -1;
        {
          // The destructor lowers the depth again even when an exception leaves the brackets.
          // Otherwise a fault inside an index would let a bare '$' pass outside one later on.
          struct Inside {
            int& depth;
            explicit Inside(int& d) : depth(d) { ++depth; }
            ~Inside() { --depth; }
          } inside(FIndexDepth);
          pushSymbol();  // the server's marker that allows '$' inside
          from = parseExpr().node;
          if (accept(Tok::DotDot)) {
            range = true;
            to = parseExpr().node;
          }
          if (!accept(Tok::RBracket)) failExpected(range ? "']' verwacht" : "']' of '..' verwacht");
        }
        reducedTo(start + 1);
        // An index may be indexed again, so a[1][2] and a[1][2..3] are both targets. A range may
        // not: a[1..2][3] becomes Other, as does an index on a list constructor or a call.
        const bool assignable = e.kind == ExprKind::Variable || e.kind == ExprKind::Property ||
                                e.kind == ExprKind::Index;
        const int32_t base = e.node;
        e = Expr{assignable ? (range ? ExprKind::Range : ExprKind::Index) : ExprKind::Other};
        e.node = addNode(range ? SyntaxKind::Range : SyntaxKind::Index, Token{}, base, from, to);
        break;
      }
      default: return e;
    }
  }
}

MooParser::Expr MooParser::parsePrimary() {
  const int32_t start = FHeight;
  // Whatever way out is taken, the primary ends up as one symbol, so the '(' and ')' around an
  // expression or a call's arguments no longer count once it is complete.
  struct Reduce {
    MooParser& parser;
    int32_t height;
    ~Reduce() { parser.reducedTo(height); }
  } reduce{*this, start + 1};
  switch (peek().kind) {
    case Tok::Int:
    case Tok::Float:
    case Tok::Str:
    case Tok::Obj:
    case Tok::ErrorLit: {
      const Token literal = advance();
      Expr e;
      e.node = addNode(SyntaxKind::Literal, literal, -1, -1, -1, &literal);
      // The literals share one node kind; the token kind kept here tells 1 from "1".
      if (e.node >= 0) nodeAt(e.node).op = literal.kind;
      return e;
    }
    case Tok::Ident: {
      const Token name = advance();
      if (!accept(Tok::LParen)) {
        Expr e{ExprKind::Variable};
        e.node = addNode(SyntaxKind::Variable, name, -1, -1, -1, &name);
        return e;
      }
      const int32_t arguments = parseArguments(Tok::RParen);
      const std::string_view text = FLexer.text(name);
      // Checked after the arguments, so faults inside them are reported first. An unknown name
      // does not stop the reading, and the call still gets its node.
      if (!isBuiltinFunction(text)) reportUnknownFunction(name);
      Expr e;
      e.node = addNode(SyntaxKind::Call, name, arguments, -1, -1, &name);
      return e;
    }
    case Tok::Dollar: {
      const Token dollar = advance();
      if (at(Tok::Ident)) {
        const Token name = advance();
        if (!accept(Tok::LParen)) {
          Expr e{ExprKind::Property};
          // The object child stays -1, which sets $name apart from a property whose object is
          // written out. The verb call below does the same.
          e.node = addNode(SyntaxKind::Property, name, -1, -1, -1, &name);
          return e;
        }
        const int32_t arguments = parseArguments(Tok::RParen);
        Expr e;
        e.node = addNode(SyntaxKind::VerbCall, name, -1, -1, arguments, &name);
        return e;
      }
      // A reserved word or error code after '$' is taken for a failed name. The word 'in' is let
      // through, because in x[$ in y] the '$' is the length and 'in' the operator after it.
      if ((isReservedWord(peek().kind) && !at(Tok::In)) || at(Tok::ErrorLit)) nameExpected("$");
      if (FIndexDepth == 0)
        report(peek().line,
               "'$' zonder naam (de lengte) mag alleen binnen de [ ] van een "
               "index staan");
      Expr e;
      e.node = addNode(SyntaxKind::Length, dollar);
      return e;
    }
    case Tok::LParen: {
      advance();
      // Brackets leave the kind as it was, so (a) = 1 passes checkAssignmentTarget just as a = 1
      // does.
      Expr inner = parseExpr();
      expect(Tok::RParen);
      return inner;
    }
    case Tok::LBrace: return parseList();
    case Tok::Backquote: {
      const Token quote = advance();
      const int32_t tried = parseExpr().node;
      // No binary level takes a '!', so the tried expression ends there by itself.
      if (!accept(Tok::Bang)) failExpected("'!' verwacht in de catch-expressie `... ! codes'");
      int32_t codes = -1;
      // The answer can be dropped here: ANY leaves codes at -1, while a list of codes gives its
      // first node when a tree is filled.
      parseCodes(codes);
      int32_t fallback = -1;
      if (accept(Tok::Arrow)) fallback = parseExpr().node;
      if (!accept(Tok::Quote)) failExpected("afsluitende ''' van de catch-expressie verwacht");
      Expr e;
      e.node = addNode(SyntaxKind::Catch, quote, tried, codes, fallback);
      return e;
    }
    case Tok::Any: syntaxError(kAnyMisplaced);
    default: failExpected("expressie verwacht");
  }
}

// A list constructor, or the target list of a scattering assignment; a list
// holding '?' targets must be one and takes its '= expression' here. Once a '?'
// target has been read, the server reads the rest as targets only: a name, '@'
// and a name, or another '?' target.
MooParser::Expr MooParser::parseList() {
  const int32_t start = FHeight;
  const Token brace = advance();
  const int32_t base = FHeight;
  Expr list{ExprKind::List};
  bool optional = false;
  int32_t first = -1, last = -1;
  if (at(Tok::RBrace)) {
    pushSymbol();  // the empty list
    advance();
  } else {
    for (;;) {
      reducedTo(list.items == 0 ? base : base + 2);
      if (accept(Tok::Question)) {
        optional = true;
        if (!at(Tok::Ident)) failExpected("naam verwacht na '?' in een verspreide toekenning");
        const Token name = advance();
        int32_t fallback = -1;
        if (accept(Tok::Assign)) fallback = parseExpr().node;
        append(first, last, addNode(SyntaxKind::Optional, name, fallback, -1, -1, &name));
      } else if (optional) {
        const bool splice = accept(Tok::At);
        if (splice) ++list.splices;
        if (!at(Tok::Ident))
          failExpected("naam verwacht in een verspreide toekenning na een '?'-doel");
        const Token name = advance();
        const int32_t variable = addNode(SyntaxKind::Variable, name, -1, -1, -1, &name);
        append(first, last, splice ? addNode(SyntaxKind::Splice, brace, variable) : variable);
        // Only a bare name was read, so {?a, b.c} stops at the '.' with a message that speaks of
        // targets.
        if (!at(Tok::Comma) && !at(Tok::RBrace))
          failExpected("',' of '}' verwacht na een doel van een verspreide toekenning");
      } else {
        const bool splice = accept(Tok::At);
        if (splice) ++list.splices;
        const Expr item = parseExpr();
        // This is only noted, not reported: {1, @a, @b} is a sound value, and becomes a fault only
        // if an '=' turns out to follow.
        if (item.kind != ExprKind::Variable) list.allSimple = false;
        append(first, last, splice ? addNode(SyntaxKind::Splice, brace, item.node) : item.node);
      }
      reducedTo(base + 1);
      // {a, ?b = 1, @c} counts three items and one splice; '?' targets count towards the limit of
      // 255 too.
      ++list.items;
      if (accept(Tok::Comma)) continue;
      if (!accept(Tok::RBrace)) failExpected("',' of '}' verwacht");
      break;
    }
  }
  list.node = addNode(SyntaxKind::List, brace, first);
  if (!optional) {
    reducedTo(start + 1);
    return list;
  }
  // With a '?' in it the list cannot be a value, so the assignment is finished here and parseExpr
  // does not see a List kind for it.
  if (!accept(Tok::Assign)) failExpected("'=' verwacht na een lijst met '?'-doelen");
  const Expr value = parseExpr();
  checkScatter(list, peek().line);
  reducedTo(start + 1);
  return operatorNode(SyntaxKind::Assign, Tok::Assign, list.node, value.node);
}

// One item of a list of arguments, codes or list items whose opener left the server's
// stack at BASE: the list so far and a ',' lie below every item but the first.
int32_t MooParser::argument(int32_t base, bool first) {
  reducedTo(first ? base : base + 2);
  const bool splice = accept(Tok::At);
  const int32_t item = parseExpr().node;
  reducedTo(base + 1);
  return splice ? addNode(SyntaxKind::Splice, Token{}, item) : item;
}

// The caller has already taken the opening bracket. The items are linked through their nodes, and
// the first one is returned, or -1 for an empty list. The closer is accepted in place of an item
// only at the start, so a comma before it, as in f(1,), is a fault.
int32_t MooParser::parseArguments(Tok close) {
  const int32_t base = FHeight;
  int32_t first = -1, last = -1;
  if (at(close)) {
    pushSymbol();  // the empty list
    advance();
    return first;
  }
  for (bool firstItem = true;; firstItem = false) {
    append(first, last, argument(base, firstItem));
    if (accept(Tok::Comma)) continue;
    if (!accept(close))
      failExpected(close == Tok::RParen ? "',' of ')' verwacht" : "',' of '}' verwacht");
    return first;
  }
}

// The codes of an except arm or a catch expression: ANY, or a non-empty list
// of expressions. Returns true for ANY.
bool MooParser::parseCodes(int32_t& first) {
  first = -1;
  if (accept(Tok::Any)) return true;
  const int32_t base = FHeight;
  int32_t last = -1;
  for (bool firstCode = true;; firstCode = false) {
    append(first, last, argument(base, firstCode));
    // The codes end at the first token that is not a comma. What must come next differs per
    // construct, so checking it is left to the caller.
    if (!accept(Tok::Comma)) return false;
  }
}

}  // namespace mooparser
