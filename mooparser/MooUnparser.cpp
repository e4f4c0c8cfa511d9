// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooUnparser.h"

#include "MooBuiltins.h"
#include "MooLiterals.h"

#include <algorithm>

namespace mooparser {

namespace {

// Turns a parsed syntax tree into the lines of a verb listing. Two passes over the statements come
// first, one for variable spellings and one for the shared zero; printing starts only after them,
// because either can settle text that stands earlier in the listing. Statements recurse block by
// block and append to FLines. Each expression goes through a work list instead: a node writes what
// it can at once and queues the rest in order. Brackets come from comparing the ranks of parent
// and child. FLines and the work lists are members reused between calls, so one unparser makes one
// listing at a time.
constexpr uint32_t kStep = 2;

// Binding strength as the server's unparser ranks it; loosest first.
enum Precedence : int {
  // Only order and equality of these numbers matter: bracketed compares a child's rank with its
  // parent's, and a tie is settled by associativity.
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

// '||' and '&&' share one rank, so a tree for a || (b && c) keeps its brackets on the right, while
// (a || b) && c prints without any. Whatever is not listed ranks as '^'.
int binaryPrecedence(Tok op) {
  switch (op) {
    case Tok::OrOr:
    case Tok::AndAnd: return kLogical;
    case Tok::EqEq:
    case Tok::NotEq:
    case Tok::Less:
    case Tok::LessEq:
    case Tok::Greater:
    case Tok::GreaterEq:
    case Tok::In: return kComparison;
    case Tok::Plus:
    case Tok::Minus: return kAdditive;
    case Tok::Star:
    case Tok::Slash:
    case Tok::Percent: return kMultiplicative;
    default: return kPower;
  }
}

// Returns string literals, which matters because a queued text step keeps only a view of them. The
// blanks around the operator are part of the text.
const char* binaryText(Tok op) {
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

}  // namespace

// Both passes must finish before the first line is written. In a loop headed "for X" whose body
// says x, the body's spelling is registered first, so the header prints "for x". FZero is reset
// because findSharedZero keeps a value it already has.
std::vector<ListedLine> MooUnparser::listing() {
  FLines.clear();
  if (FTree.nodes.empty()) return {};
  nameStatements(FTree[0].a);
  FZero.reset();
  findSharedZero(FTree[0].a);
  statements(FTree[0].a, 0);
  return std::move(FLines);
}

// The server meets a statement's names and literals after all those of the statements
// before it, so what the earlier ones left settles this one as the whole tree would.
const std::vector<ListedLine>& MooUnparser::listStatement(int32_t node) {
  // Statements must come in program order, since FNames and FZero carry over and the first entry
  // wins. FNames holds views of spellings, so the parsed text must stay alive between calls even
  // when the nodes are dropped.
  FLines.clear();
  nameStatements(node);
  findSharedZero(node);
  statement(FTree[node], 0);
  return FLines;
}

// ---- Statements ----------------------------------------------------------------

void MooUnparser::emit(std::string text, uint32_t indent, const SyntaxNode& at, bool closes) {
  FLines.push_back(ListedLine{std::move(text), indent, at.line, at.column, closes});
}

// Takes the position of the closing word from the block's end fields, not from where the block
// starts.
void MooUnparser::emitEnd(const char* word, uint32_t indent, const SyntaxNode& block) {
  FLines.push_back(ListedLine{word, indent, block.endLine, block.endColumn, true});
}

// An empty body is -1 and adds no line. The recursion through statement grows the stack with the
// nesting of blocks, not with the number of statements.
void MooUnparser::statements(int32_t first, uint32_t indent) {
  for (int32_t i = first; i >= 0; i = FTree[i].next) statement(FTree[i], indent);
}

// Each case builds its header text completely and emits it before the body, since the order of
// FLines is the order of the listing. Kinds that are not statements, such as arms, print nothing
// here.
void MooUnparser::statement(const SyntaxNode& s, uint32_t indent) {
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
      // Loop names go through the same spelling table as variables.
      if (!s.text.empty()) text.append(" ").append(spelled(s.text));
      emit(text + ";", indent, s);
      return;
    case SyntaxKind::If: ifStatement(s, indent); return;
    case SyntaxKind::ForList:
    case SyntaxKind::ForRange:
      text.append("for ").append(spelled(s.text)).append(" in ");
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
      if (!s.text.empty()) text.append(spelled(s.text)).append(" ");
      text += '(';
      expression(s.a, text);
      text += ')';
      emit(std::move(text), indent, s);
      statements(s.b, indent + kStep);
      emitEnd(s.kind == SyntaxKind::While ? "endwhile" : "endfork", indent, s);
      return;
    case SyntaxKind::Try: tryStatement(s, indent); return;
    default: return;
  }
}

// Every arm sits at the indent of the 'if' itself. Only the first has closes false, as no body of
// this statement precedes it.
void MooUnparser::ifStatement(const SyntaxNode& s, uint32_t indent) {
  for (int32_t i = s.a; i >= 0; i = FTree[i].next) {
    const SyntaxNode& arm = FTree[i];
    if (arm.kind == SyntaxKind::ElseArm) {
      // The compiled code cannot tell an empty 'else' from none: the
      // server lists none.
      if (arm.b < 0) continue;
      emit("else", indent, arm, true);
    } else {
      std::string text = arm.kind == SyntaxKind::IfArm ? "if (" : "elseif (";
      expression(arm.a, text);
      text += ')';
      emit(std::move(text), indent, arm, arm.kind != SyntaxKind::IfArm);
    }
    statements(arm.b, indent + kStep);
  }
  emitEnd("endif", indent, s);
}

// The arms follow the body at the indent of 'try', and a 'finally' arm differs from an 'except'
// arm only in its header.
void MooUnparser::tryStatement(const SyntaxNode& s, uint32_t indent) {
  emit("try", indent, s);
  statements(s.a, indent + kStep);
  for (int32_t i = s.b; i >= 0; i = FTree[i].next) {
    const SyntaxNode& arm = FTree[i];
    if (arm.kind == SyntaxKind::FinallyArm) {
      emit("finally", indent, arm, true);
    } else {
      std::string text = "except ";
      if (!arm.text.empty()) text.append(spelled(arm.text)).append(" ");
      text += '(';
      // No code list means every error is caught, which has to be written out as ANY.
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
// An expression is printed from a work list rather than by recursion: a chain the
// server compiles (a.p.p..., a + a + ..., f(f(...))) can be as long as the text, and
// the listing must not depend on the depth of the machine's stack.

// A literal number, or minus signs before one: the server's compiler folds the
// minus into the number ("-(-5)" is 5).
bool MooUnparser::folded(int32_t node, Number& out) const {
  // Only the parity of the minus signs counts. The walk stops at the first node that is not a
  // Negate, and anything but a number there, as in -x, is not folded.
  bool negated = false;
  while (FTree[node].kind == SyntaxKind::Negate) {
    negated = !negated;
    node = FTree[node].a;
  }
  const SyntaxNode& e = FTree[node];
  if (e.kind != SyntaxKind::Literal || (e.op != Tok::Int && e.op != Tok::Float)) return false;
  out = e.op == Tok::Int ? Number{false, literals::integerValue(e.text), 0}
                         : Number{true, 0, literals::floatValue(e.text)};
  // The sign goes on before the shared zero is looked up, so -0.0 also takes the sign of the first
  // zero met. While FZero is still empty the number keeps its own sign, which the zero pass relies
  // on to record it.
  if (negated && out.isFloat)
    out.real = -out.real;
  else if (negated)
    out.integer = static_cast<int32_t>(0u - static_cast<uint32_t>(out.integer));
  if (out.isFloat) out.real = shared(out.real);
  return true;
}

// Gives the rank of the text that will be printed, not of the node alone: a folded -5 counts as a
// primary and needs no brackets, -x is a unary operation.
int MooUnparser::precedence(int32_t node) const {
  const SyntaxNode& e = FTree[node];
  switch (e.kind) {
    case SyntaxKind::Assign: return kAssign;
    case SyntaxKind::Conditional: return kConditional;
    case SyntaxKind::Binary: return binaryPrecedence(e.op);
    case SyntaxKind::Negate: {
      Number n;
      return folded(node, n) ? kPrimary : kUnary;
    }
    case SyntaxKind::Not: return kUnary;
    case SyntaxKind::Property:
    case SyntaxKind::VerbCall:
    case SyntaxKind::Index:
    case SyntaxKind::Range: return kPostfix;
    default: return kPrimary;
  }
}

// What an expression's node writes, in order: text it writes at once while nothing
// is pending, the rest as steps for the work list.
class MooUnparser::Pieces {
public:
  // STEPS must be empty at the start if the first pieces are to go straight to OUT. It is filled
  // in reading order, which is the reverse of how print consumes its list.
  Pieces(const MooUnparser& unparser, std::string& out, std::vector<Step>& steps)
      : FUnparser(unparser), FOut(out), FSteps(steps) {}

  // Once one step is pending, later text has to queue behind it or it would land too early. The
  // step stores a view, so S must outlive the printing; the callers pass string literals.
  void text(std::string_view s) {
    if (FSteps.empty())
      FOut += s;
    else
      FSteps.push_back(Step{Step::Text, -1, s});
  }
  void node(int32_t n) {
    // The order of the test matters: leaf writes as a side effect, so it may be tried only while
    // nothing is pending. In a.p + 1 the a.p is queued, and so the 1 is queued as well.
    if (!FSteps.empty() || !FUnparser.leaf(n, FOut)) FSteps.push_back(Step{Step::Node, n, {}});
  }
  void selectorName(int32_t n, char mark) {
    // Always queued, even after an object already written, because what follows the mark may
    // itself need expanding.
    FSteps.push_back(Step{mark == '.' ? Step::PropertyName : Step::VerbName, n, {}});
  }

private:
  const MooUnparser& FUnparser;
  std::string& FOut;
  std::vector<Step>& FSteps;
};

// Writes NODE at once when it is a name or a literal.
bool MooUnparser::leaf(int32_t node, std::string& out) const {
  // False means that OUT is untouched and the caller still has to print the node.
  const SyntaxNode& e = FTree[node];
  switch (e.kind) {
    case SyntaxKind::Literal: literal(e, out); return true;
    case SyntaxKind::Variable: out += spelled(e.text); return true;
    case SyntaxKind::Length: out += '$'; return true;
    default: return false;
  }
}

// Brackets CHILD when it binds more loosely than PARENT. orEqual is set for the side on which an
// equal rank would regroup: a - (b - c) keeps its brackets, (a - b) - c prints as a - b - c.
void MooUnparser::bracketed(Pieces& p, int parent, int32_t child, bool orEqual) const {
  const int c = precedence(child);
  const bool parens =
      (FFullyParenthesized && c < kPostfix) || parent > c || (orEqual && parent == c);
  if (parens) p.text("(");
  p.node(child);
  if (parens) p.text(")");
}

void MooUnparser::listed(Pieces& p, int32_t first) const {
  for (int32_t i = first; i >= 0; i = FTree[i].next) {
    p.node(i);
    if (FTree[i].next >= 0) p.text(", ");
  }
}

// Numbers and strings pass through their value and back, so the listing shows the value's standard
// form and not the token as typed.
void MooUnparser::literal(const SyntaxNode& e, std::string& out) const {
  switch (e.op) {
    case Tok::Int: out += literals::integerText(literals::integerValue(e.text)); return;
    case Tok::Float: out += literals::floatText(shared(literals::floatValue(e.text))); return;
    case Tok::Str: out += literals::stringText(literals::stringValue(e.text)); return;
    case Tok::Obj: out += literals::objectText(e.text); return;
    default: out += literals::errorText(e.text); return;
  }
}

// The name after '.' or ':' when it prints bare: a name token, or a string
// literal that reads as one. Empty when it needs "(expression)".
std::string MooUnparser::nameOf(const SyntaxNode& e) const {
  // No name expression means the name was a plain token. Otherwise x.("foo") gives foo, while a
  // computed name, or a string that is not a plain name, gives the empty result.
  if (e.b < 0) return std::string(e.text);
  const SyntaxNode& n = FTree[e.b];
  if (n.kind != SyntaxKind::Literal || n.op != Tok::Str) return {};
  std::string value = literals::stringValue(n.text);
  return literals::isPlainName(value) ? value : std::string();
}

// Whether OBJECT.name is written $name: no object ($name itself) or #0.
bool MooUnparser::systemName(int32_t object) const {
  if (object < 0) return true;
  const SyntaxNode& o = FTree[object];
  return o.kind == SyntaxKind::Literal && o.op == Tok::Obj && literals::objectNumber(o.text) == 0;
}

// OBJECT.name or OBJECT:name as far as the name: "$name", or the object and then
// the rest as a step of its own.
void MooUnparser::selector(Pieces& p, int32_t node, char mark, std::string& out) const {
  // #0.foo becomes $foo and is finished here. With a computed name, #0.(x) keeps its object, since
  // the short form needs a bare name.
  const SyntaxNode& e = FTree[node];
  const std::string name = nameOf(e);
  if (!name.empty() && systemName(e.a)) {
    out += '$';
    out += name;
    return;
  }
  bracketed(p, kPostfix, e.a, false);
  p.selectorName(node, mark);
}

void MooUnparser::selectorName(Pieces& p, int32_t node, char mark, std::string& out) const {
  // Runs after the object has been printed, so it can write the mark straight to OUT.
  const SyntaxNode& e = FTree[node];
  Number n;
  if (mark == '.' && folded(e.a, n) && !n.isFloat) out += ' ';  // "1.x" would read as a float
  out += mark;
  const std::string name = nameOf(e);
  if (!name.empty()) {
    out += name;
    return;
  }
  out += '(';
  // The parentheses around a computed name are part of the syntax, so the expression inside needs
  // no rank check.
  p.node(e.b);
  p.text(")");
}

// Writes one level of NODE and queues its children. Direct writes to OUT are correct only before
// the first piece is queued; after that everything must go through P.
void MooUnparser::expand(Pieces& p, int32_t node, std::string& out) const {
  if (leaf(node, out)) return;
  const SyntaxNode& e = FTree[node];
  switch (e.kind) {
    case SyntaxKind::Property: selector(p, node, '.', out); return;
    case SyntaxKind::VerbCall:
      selector(p, node, ':', out);
      // The arguments go through P because the object or name before them may still be pending.
      p.text("(");
      listed(p, e.c);
      p.text(")");
      return;
    case SyntaxKind::Index:
    case SyntaxKind::Range:
      bracketed(p, kPostfix, e.a, false);
      p.text("[");
      p.node(e.b);
      if (e.kind == SyntaxKind::Range) {
        p.text("..");
        p.node(e.c);
      }
      p.text("]");
      return;
    case SyntaxKind::Binary: {
      const int level = binaryPrecedence(e.op);
      // '^' swaps the side that gets brackets on a tie: (a ^ b) ^ c keeps them, a ^ (b ^ c) prints
      // as a ^ b ^ c.
      const bool right = e.op == Tok::Caret;  // right-associative
      bracketed(p, level, e.a, right);
      p.text(binaryText(e.op));
      bracketed(p, level, e.b, !right);
      return;
    }
    case SyntaxKind::Negate: {
      Number n;
      // The whole run of minus signs prints as one number here, so its inner nodes are never
      // expanded.
      if (folded(node, n)) {
        out += n.isFloat ? literals::floatText(n.real) : literals::integerText(n.integer);
        return;
      }
      out += '-';
      bracketed(p, kUnary, e.a, false);
      return;
    }
    case SyntaxKind::Not:
      out += '!';
      bracketed(p, kUnary, e.a, false);
      return;
    case SyntaxKind::Assign:
      // Neither side is bracketed: assignment is the loosest rank, and a = b = c already groups to
      // the right.
      p.node(e.a);
      p.text(" = ");
      p.node(e.b);
      return;
    case SyntaxKind::Call: {
      // A known function prints in the table's spelling, an unknown one as typed. Function names
      // do not go through the variable spellings.
      const BuiltinFunction* f = findBuiltin(e.text);
      out += f != nullptr ? f->name : e.text;
      out += '(';
      listed(p, e.a);
      p.text(")");
      return;
    }
    case SyntaxKind::List:
      out += '{';
      listed(p, e.a);
      p.text("}");
      return;
    case SyntaxKind::Splice:
      out += '@';
      p.node(e.a);
      return;
    case SyntaxKind::Optional:
      out += '?';
      out += spelled(e.text);
      if (e.a >= 0) {
        out += " = ";
        p.node(e.a);
      }
      return;
    case SyntaxKind::Conditional:
      // The condition and the last value are bracketed if they are conditionals or assignments.
      // The middle value is enclosed by '?' and '|' and needs none.
      bracketed(p, kConditional, e.a, true);
      p.text(" ? ");
      p.node(e.b);
      p.text(" | ");
      bracketed(p, kConditional, e.c, true);
      return;
    case SyntaxKind::Catch:
      out += '`';
      p.node(e.a);
      p.text(" ! ");
      if (e.b >= 0)
        listed(p, e.b);
      else
        p.text("ANY");
      if (e.c >= 0) {
        p.text(" => ");
        p.node(e.c);
      }
      p.text("'");
      return;
    default: return;
  }
}

// WORK holds the steps still to come, the last one next.
void MooUnparser::print(std::vector<Step>& work, std::string& out) const {
  // Must be a different list from WORK, as it is cleared on every round while WORK still holds
  // later steps.
  std::vector<Step>& pending = FPending;
  while (!work.empty()) {
    // Copied, because the pop and the later insert would invalidate a reference into WORK.
    const Step step = work.back();
    work.pop_back();
    pending.clear();
    Pieces p(*this, out, pending);
    switch (step.kind) {
      case Step::Text: out += step.text; continue;
      case Step::Node: expand(p, step.node, out); break;
      case Step::PropertyName: selectorName(p, step.node, '.', out); break;
      case Step::VerbName: selectorName(p, step.node, ':', out); break;
    }
    // Reversed so that the first piece ends up at the back and is printed next, ahead of
    // everything that followed this node.
    work.insert(work.end(), pending.rbegin(), pending.rend());
  }
}

void MooUnparser::expression(int32_t node, std::string& out) const {
  // Overwrites FWork, so nothing that runs inside print may call this or arguments.
  FWork.assign(1, Step{Step::Node, node, {}});
  print(FWork, out);
}

void MooUnparser::arguments(int32_t first, std::string& out) const {
  // FWork serves as the step list itself. If every argument is a name or literal, it stays empty
  // and print has nothing left to do.
  FWork.clear();
  Pieces p(*this, out, FWork);
  listed(p, first);
  // The pieces were queued in reading order, but print takes from the back.
  std::reverse(FWork.begin(), FWork.end());
  print(FWork, out);
}

}  // namespace mooparser
