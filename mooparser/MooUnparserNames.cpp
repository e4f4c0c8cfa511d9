// SPDX-License-Identifier: GPL-3.0-or-later
// The listing's two passes over the whole verb before a line is written: the spelling
// the server keeps for each variable, and the literals its compiler shares.
#include "MooUnparser.h"

#include "MooLiterals.h"

#include <algorithm>

namespace mooparser {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// The variables every verb has, in the spelling the server gives them.
constexpr std::string_view kBuiltinVariables[] = {
    "NUM",  "OBJ",    "STR",  "LIST",    "ERR",     "player", "this",    "caller", "verb",
    "args", "argstr", "dobj", "dobjstr", "prepstr", "iobj",   "iobjstr", "INT",    "FLOAT",
};

}  // namespace

MooUnparser::MooUnparser(const MooSyntaxTree& tree, bool fullyParenthesized)
    : FTree(tree), FFullyParenthesized(fullyParenthesized) {
  for (std::string_view name : kBuiltinVariables) FNames.emplace(lower(name), name);
}

// ---- Names -------------------------------------------------------------------
// The server keeps one spelling per variable, compared without case: the one
// it met first. Loop, fork and except variables are met only after their
// block's body, and a '?name = default' target after its default.

void MooUnparser::name(std::string_view text) {
  if (!text.empty()) FNames.try_emplace(lower(text), text);
}

std::string_view MooUnparser::spelled(std::string_view text) const {
  const auto it = FNames.find(lower(text));
  return it != FNames.end() ? it->second : text;
}

void MooUnparser::nameStatements(int32_t first) {
  for (int32_t i = first; i >= 0; i = FTree[i].next) {
    const SyntaxNode& s = FTree[i];
    switch (s.kind) {
      case SyntaxKind::ExprStmt:
      case SyntaxKind::Return:
        if (s.a >= 0) nameExpression(s.a);
        break;
      case SyntaxKind::Break:
      case SyntaxKind::Continue: name(s.text); break;
      case SyntaxKind::If:
        for (int32_t arm = s.a; arm >= 0; arm = FTree[arm].next) {
          if (FTree[arm].a >= 0) nameExpression(FTree[arm].a);
          nameStatements(FTree[arm].b);
        }
        break;
      case SyntaxKind::ForList:
      case SyntaxKind::ForRange:
        nameExpression(s.a);
        if (s.b >= 0) nameExpression(s.b);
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
        for (int32_t arm = s.b; arm >= 0; arm = FTree[arm].next) {
          nameExpressions(FTree[arm].a);
          nameStatements(FTree[arm].b);
          name(FTree[arm].text);
        }
        break;
      default: break;
    }
  }
}

void MooUnparser::nameExpressions(int32_t first) {
  for (int32_t i = first; i >= 0; i = FTree[i].next) nameExpression(i);
}

// Names in the order the compiler meets them, from a work list: an expression can
// nest as deep as its text is long. A step is a node to visit or, for a
// '?name = default' target, the name met after its default.
void MooUnparser::nameExpression(int32_t root) {
  std::vector<Visit>& work = FVisits;
  std::vector<Visit>& children = FVisitChildren;
  work.assign(1, Visit{root, false});
  const auto list = [&](int32_t first) {
    for (int32_t i = first; i >= 0; i = FTree[i].next) children.push_back({i, false});
  };
  while (!work.empty()) {
    const Visit v = work.back();
    work.pop_back();
    const SyntaxNode& e = FTree[v.node];
    if (v.nameOnly) {
      name(e.text);
      continue;
    }
    children.clear();
    switch (e.kind) {
      case SyntaxKind::Variable: name(e.text); break;
      case SyntaxKind::Optional:
        if (e.a >= 0) children.push_back({e.a, false});
        children.push_back({v.node, true});
        break;
      case SyntaxKind::Call:
      case SyntaxKind::List:
        list(e.a);  // arguments and items run on through next
        break;
      case SyntaxKind::Catch:
        children.push_back({e.a, false});
        list(e.b);
        if (e.c >= 0) children.push_back({e.c, false});
        break;
      case SyntaxKind::VerbCall:
        for (int32_t child : {e.a, e.b})
          if (child >= 0) children.push_back({child, false});
        list(e.c);
        break;
      default:
        for (int32_t child : {e.a, e.b, e.c})
          if (child >= 0) children.push_back({child, false});
        break;
    }
    work.insert(work.end(), children.rbegin(), children.rend());
  }
}

// ---- Literals shared -------------------------------------------------------------
// The compiler interns each literal once per verb, comparing values: a later 0.0 or
// -0.0 becomes the first one met. It meets them in the order it generates code,
// which is the text's order but for a scattering assignment (the value before the
// defaults), a try (every except arm's codes before the body) and a catch
// expression (the codes before the expression).

double MooUnparser::shared(double value) const { return value == 0.0 && FZero ? *FZero : value; }

void MooUnparser::findSharedZero(int32_t firstStatement) {
  if (FZero) return;  // the first one met stays
  const bool anyZero = std::any_of(FTree.nodes.begin(), FTree.nodes.end(), [](const SyntaxNode& e) {
    return e.kind == SyntaxKind::Literal && e.op == Tok::Float &&
           literals::floatValue(e.text) == 0.0;
  });
  if (anyZero) zeroInStatements(firstStatement);
}

void MooUnparser::zeroInStatements(int32_t first) {
  for (int32_t i = first; i >= 0 && !FZero; i = FTree[i].next) {
    const SyntaxNode& s = FTree[i];
    switch (s.kind) {
      case SyntaxKind::ExprStmt:
      case SyntaxKind::Return: zeroInExpressions(s.a); break;
      case SyntaxKind::If:
        for (int32_t arm = s.a; arm >= 0; arm = FTree[arm].next) {
          if (FTree[arm].a >= 0) zeroInExpressions(FTree[arm].a);
          zeroInStatements(FTree[arm].b);
        }
        break;
      case SyntaxKind::ForList:
      case SyntaxKind::ForRange:
        zeroInExpressions(s.a);
        if (s.b >= 0) zeroInExpressions(s.b);
        zeroInStatements(s.c);
        break;
      case SyntaxKind::While:
      case SyntaxKind::Fork:
        zeroInExpressions(s.a);
        zeroInStatements(s.b);
        break;
      case SyntaxKind::Try:
        for (int32_t arm = s.b; arm >= 0; arm = FTree[arm].next)
          if (FTree[arm].kind == SyntaxKind::ExceptArm)
            for (int32_t code = FTree[arm].a; code >= 0; code = FTree[code].next)
              zeroInExpressions(code);
        zeroInStatements(s.a);
        for (int32_t arm = s.b; arm >= 0; arm = FTree[arm].next) zeroInStatements(FTree[arm].b);
        break;
      default: break;
    }
  }
}

// Looks through one expression (not its siblings) in the compiler's order.
void MooUnparser::zeroInExpressions(int32_t root) {
  if (root < 0) return;
  std::vector<int32_t>& work = FNodes;
  std::vector<int32_t>& children = FNodeChildren;
  work.assign(1, root);
  const auto list = [&](int32_t first) {
    for (int32_t i = first; i >= 0; i = FTree[i].next) children.push_back(i);
  };
  while (!work.empty() && !FZero) {
    const int32_t node = work.back();
    work.pop_back();
    const SyntaxNode& e = FTree[node];
    Number n;
    if ((e.kind == SyntaxKind::Literal || e.kind == SyntaxKind::Negate) && folded(node, n)) {
      if (n.isFloat && n.real == 0.0) FZero = n.real;
      continue;
    }
    children.clear();
    switch (e.kind) {
      case SyntaxKind::Assign:
        if (FTree[e.a].kind == SyntaxKind::List) {
          children.push_back(e.b);
          for (int32_t t = FTree[e.a].a; t >= 0; t = FTree[t].next)
            if (FTree[t].kind == SyntaxKind::Optional && FTree[t].a >= 0)
              children.push_back(FTree[t].a);
        } else {
          children.push_back(e.a);
          children.push_back(e.b);
        }
        break;
      case SyntaxKind::Call:
      case SyntaxKind::List: list(e.a); break;
      case SyntaxKind::VerbCall:
        for (int32_t child : {e.a, e.b})
          if (child >= 0) children.push_back(child);
        list(e.c);
        break;
      case SyntaxKind::Catch:
        list(e.b);
        children.push_back(e.a);
        if (e.c >= 0) children.push_back(e.c);
        break;
      default:
        for (int32_t child : {e.a, e.b, e.c})
          if (child >= 0) children.push_back(child);
        break;
    }
    work.insert(work.end(), children.rbegin(), children.rend());
  }
}

}  // namespace mooparser
