// SPDX-License-Identifier: GPL-3.0-or-later
// Built-in calls against the server's table: how many arguments, and the type of each
// literal one. The server checks both before the function runs (E_ARGS, then E_TYPE).

#include "MooAnalysisInternal.h"

#include "MooBuiltins.h"

#include <string_view>

namespace mooparser::analysis {

namespace {

// The type letter of an argument whose type is plain from the text, or 0.
char literalType(const MooSyntaxTree& tree, int32_t node) {
  const SyntaxNode& n = tree[node];
  switch (n.kind) {
    case SyntaxKind::Literal:
      switch (n.op) {
        case Tok::Int: return 'i';
        case Tok::Float: return 'f';
        case Tok::Str: return 's';
        case Tok::Obj: return 'o';
        case Tok::ErrorLit: return 'e';
        default: return 0;
      }
    case SyntaxKind::List: return 'l';
    // A minus keeps the type of the number behind it, so -5 gives 'i' and -2.5 gives 'f'. Before
    // anything else, such as -x or -"a", the answer is 0 and checkCall leaves the argument alone.
    case SyntaxKind::Negate: {
      const char t = n.a >= 0 ? literalType(tree, n.a) : 0;
      return t == 'i' || t == 'f' ? t : 0;
    }
    default: return 0;
  }
}

// The letters 'a', 'n' and 'c' each stand for a group of types, so 'n' takes both 5 and 2.5 and
// 'c' takes a list or a string. The other letters must match exactly.
bool accepts(char wanted, char given) {
  switch (wanted) {
    case 'a': return true;
    case 'n': return given == 'i' || given == 'f';
    case 'c': return given == 'l' || given == 's';
    default: return wanted == given;
  }
}

const char* typeName(char t) {
  switch (t) {
    case 'n': return "een getal";
    case 'i': return "een geheel getal";
    case 'f': return "een float";
    case 'o': return "een object";
    case 's': return "een string";
    case 'l': return "een lijst";
    case 'e': return "een foutcode";
    case 'c': return "een lijst of string";
    default: return "iets anders";
  }
}

std::string countText(const BuiltinFunction& f) {
  auto arguments = [](int n) { return std::to_string(n) + (n == 1 ? " argument" : " argumenten"); };
  // The order of the tests matters: a maximum of 0 must not reach the equal case, and the -1 of an
  // unlimited list must be caught before it is written as a number. Limits of 2 and 3 give "2 tot
  // 3 argumenten", 0 and 1 give "hoogstens 1 argument".
  if (f.maxArgs == 0) return "geen argumenten";
  if (f.maxArgs == -1) return "minstens " + arguments(f.minArgs);
  if (f.minArgs == f.maxArgs) return arguments(f.minArgs);
  if (f.minArgs == 0) return "hoogstens " + arguments(f.maxArgs);
  return std::to_string(f.minArgs) + " tot " + arguments(f.maxArgs);
}

}  // namespace

uint32_t markLength(const SyntaxNode& node) {
  switch (node.kind) {
    case SyntaxKind::Literal:
    case SyntaxKind::Variable:
    case SyntaxKind::Call:
    case SyntaxKind::Optional: return static_cast<uint32_t>(node.text.size());
    case SyntaxKind::Return: return 6;
    case SyntaxKind::Break: return 5;
    case SyntaxKind::Continue: return 8;
    case SyntaxKind::If: return 2;
    case SyntaxKind::ForList:
    case SyntaxKind::ForRange:
    case SyntaxKind::Try: return 3;
    case SyntaxKind::While: return 5;
    case SyntaxKind::Fork: return 4;
    default: return 1;
  }
}

CallFinding checkCall(const MooSyntaxTree& tree, int32_t call) {
  const SyntaxNode& n = tree[call];
  const BuiltinFunction* f = findBuiltin(n.text);
  if (f == nullptr) return {};
  int given = 0;
  bool spliced = false;
  for (int32_t arg = n.a; arg >= 0; arg = tree[arg].next) {
    if (tree[arg].kind == SyntaxKind::Splice)
      spliced = true;
    else
      ++given;
  }
  const std::string name = std::string(n.text) + "()";
  // move takes exactly 2 arguments: move(a, b, c, @d) has too many whatever d holds, but move(@d)
  // counts 0 and gets no finding, since the list may supply both.
  const bool tooMany = f->maxArgs != -1 && given > f->maxArgs;
  if (tooMany || (!spliced && given < f->minArgs)) {
    // With '@' the count is known only when it runs; the words without it are a floor.
    return {name + " neemt " + countText(*f) + ", hier " + (spliced ? "minstens " : "") +
                std::to_string(given) + ": E_ARGS zodra deze regel draait",
            call};
  }
  int position = 0;
  // Only arguments with a type letter are looked at, so for max, with types "n", just the first is
  // checked. index(5, "a") against "ssa" stops at position 0 and reports argument 1.
  for (int32_t arg = n.a; arg >= 0 && position < static_cast<int>(f->types.size());
       arg = tree[arg].next, ++position) {
    if (tree[arg].kind == SyntaxKind::Splice)
      break;  // where the later ones stand is known only when it runs
    const char given = literalType(tree, arg);
    const char wanted = f->types[static_cast<std::size_t>(position)];
    if (given == 0 || accepts(wanted, given)) continue;
    // For -5 the mark goes on the 5, because markLength gives a minus length 1 but a literal the
    // length of its text.
    return {name + " wil als argument " + std::to_string(position + 1) + " " + typeName(wanted) +
                ", hier " + typeName(given) + ": E_TYPE zodra deze regel draait",
            tree[arg].kind == SyntaxKind::Negate ? tree[arg].a : arg};
  }
  return {};
}

}  // namespace mooparser::analysis
