// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooAnalysisFacts.h"

#include "MooAnalysis.h"

namespace mooparser::analysis {

VariableFacts::VariableFacts(const MooSyntaxTree& tree) : FTree(tree) {
  // The names must come first: collectRegions reads the variable numbers handed out here and sizes
  // its sets by FWords, which is right only when all names are known.
  nameVariables();
  collectRegions();
}

int32_t VariableFacts::intern(std::string_view name) {
  FKey.assign(name);
  for (char& c : FKey)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  // The number is the index in both FNames and FAssigned, so the two must grow together. A name
  // met again keeps its number, and Foo and foo share one.
  const auto [it, added] = FIds.try_emplace(FKey, static_cast<int32_t>(FNames.size()));
  if (added) {
    FNames.push_back(FKey);
    FAssigned.emplace_back();
  }
  return it->second;
}

void VariableFacts::nameVariables() {
  for (std::string_view name : analysis::predefinedVariables()) intern(name);
  const auto count = static_cast<int32_t>(FTree.nodes.size());
  FVariable.assign(FTree.nodes.size(), -1);
  for (int32_t i = 0; i < count; ++i) {
    const SyntaxNode& n = FTree[i];
    switch (n.kind) {
      case SyntaxKind::Variable:
      case SyntaxKind::Optional:
      case SyntaxKind::ForList:
      case SyntaxKind::ForRange: FVariable[std::size_t(i)] = intern(n.text); break;
      case SyntaxKind::While:
      case SyntaxKind::Fork:
      case SyntaxKind::ExceptArm:
      case SyntaxKind::Break:
      case SyntaxKind::Continue:
        // Without a name the node keeps -1, which assignments() takes to mean that a while, fork
        // or except arm assigns nothing.
        if (!n.text.empty()) FVariable[std::size_t(i)] = intern(n.text);
        break;
      default: break;
    }
  }
  // Rounded up to whole 64-bit words: 64 names take 1 word, 65 take 2.
  FWords = (FNames.size() + 63) / 64;
}

// SINK gets the node that holds the name, not the variable's number. For {a, @c} = x it gets the
// node of a and then the variable under the '@', not the '@' itself.
template <typename Sink>
void VariableFacts::assignments(int32_t node, Sink&& sink) const {
  const SyntaxNode& n = FTree[node];
  switch (n.kind) {
    case SyntaxKind::Assign: {
      const SyntaxNode& target = FTree[n.a];
      if (target.kind == SyntaxKind::Variable)
        sink(n.a);
      else if (target.kind == SyntaxKind::List)
        for (int32_t t = target.a; t >= 0; t = FTree[t].next)
          sink(FTree[t].kind == SyntaxKind::Splice ? FTree[t].a : t);
      break;
    }
    case SyntaxKind::ForList:
    case SyntaxKind::ForRange:
    case SyntaxKind::While:
    case SyntaxKind::Fork:
    case SyntaxKind::ExceptArm:
      if (variableOf(node) >= 0) sink(node);
      break;
    default: break;
  }
}

void VariableFacts::collectRegions() {
  FRegion.assign(FTree.nodes.size(), -1);
  struct Visit {
    int32_t node;
    bool leave;
  };
  // The walk keeps its own stack, so deep nesting costs no recursion. What is pushed last runs
  // first, which is why the next sibling goes on before the children, and c before b before a.
  std::vector<Visit> stack{{0, false}};
  std::vector<Bits> open;
  while (!stack.empty()) {
    const Visit v = stack.back();
    stack.pop_back();
    if (v.leave) {
      FRegion[std::size_t(v.node)] = static_cast<int32_t>(FRegions.size());
      FRegions.push_back(std::move(open.back()));
      open.pop_back();
      // An assignment is set only in the innermost open region, so a closing region hands its set
      // on to the one around it.
      if (!open.empty()) unite(open.back(), FRegions.back());
      continue;
    }
    const SyntaxNode& n = FTree[v.node];
    if (n.next >= 0) stack.push_back({n.next, false});
    // This runs before the node's own region opens, so the variable of a for loop lands in the
    // region around the loop, not in the loop's own.
    assignments(v.node, [&](int32_t target) {
      const int32_t id = variableOf(target);
      if (!open.empty()) set(open.back(), id);
      if (FAssigned[std::size_t(id)].size() < 3)
        FAssigned[std::size_t(id)].push_back(FTree[target].line);
    });
    const bool isRegion = n.kind == SyntaxKind::ForList || n.kind == SyntaxKind::ForRange ||
                          n.kind == SyntaxKind::While || n.kind == SyntaxKind::Try ||
                          n.kind == SyntaxKind::Catch;
    // A try's arms and a catch's codes and default lie outside its region.
    if (n.kind == SyntaxKind::Try && n.b >= 0) stack.push_back({n.b, false});
    if (n.kind == SyntaxKind::Catch) {
      if (n.c >= 0) stack.push_back({n.c, false});
      if (n.b >= 0) stack.push_back({n.b, false});
    }
    if (isRegion) {
      // The leave entry lies above the sibling and arms pushed earlier and below the children
      // pushed next, so the region closes after its last child and before anything outside it
      // runs.
      stack.push_back({v.node, true});
      open.emplace_back(FWords, 0);
    }
    const bool armsOutside = n.kind == SyntaxKind::Try || n.kind == SyntaxKind::Catch;
    if (n.c >= 0 && n.kind != SyntaxKind::Catch) stack.push_back({n.c, false});
    if (n.b >= 0 && !armsOutside) stack.push_back({n.b, false});
    if (n.a >= 0) stack.push_back({n.a, false});
  }
}

}  // namespace mooparser::analysis
