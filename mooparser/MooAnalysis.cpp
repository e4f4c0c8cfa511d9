// SPDX-License-Identifier: GPL-3.0-or-later
// Which variables hold a value where they are read, followed along the paths the server
// takes through a verb: a set of variables that surely hold one and a set that may, for
// the path the walk is on. Both only grow along a path, so a join keeps what all paths
// share (sure) and what any path has (may), and a loop's head needs no iteration: what it
// surely holds is what it held on entry, what it may hold adds every variable the loop
// body assigns anywhere (collected beforehand, once for the whole tree).

#include "MooAnalysis.h"

#include "MooAnalysisFacts.h"
#include "MooAnalysisInternal.h"
#include "MooBuiltins.h"
#include "MooDiagnostics.h"
#include "MooSyntaxTree.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace mooparser {

namespace analysis {

namespace {

constexpr std::array<std::string_view, 18> kPredefined = {
    "player", "this",    "caller", "verb", "args", "argstr", "dobj", "dobjstr", "prepstr",
    "iobj",   "iobjstr", "num",    "obj",  "str",  "list",   "err",  "int",     "float"};

}  // namespace

std::span<const std::string_view> predefinedVariables() { return kPredefined; }

}  // namespace analysis

namespace {

using analysis::markLength;

using analysis::Bits;
using analysis::has;
using analysis::set;
using analysis::unite;

struct State {
  Bits sure;
  Bits may;
  bool dead = false;
};

// Joins the path in FROM into INTO: the state where both meet.
void join(State& into, const State& from) {
  unite(into.may, from.may);
  if (from.dead) return;
  if (into.dead) {
    into.sure = from.sure;
    into.dead = false;
    return;
  }
  for (std::size_t i = 0; i < into.sure.size(); ++i) into.sure[i] &= from.sure[i];
}

bool trueLiteral(const SyntaxNode& n) {
  return n.kind == SyntaxKind::Literal && n.op == Tok::Int &&
         n.text.find_first_not_of('0') != std::string_view::npos;
}

class Analysis {
public:
  Analysis(const MooSyntaxTree& tree, int32_t firstLine, MooDiagnostics& diagnostics)
      : FTree(tree), FFacts(tree), FFirstLine(firstLine), FDiagnostics(diagnostics) {}

  void run() {
    FWords = FFacts.words();
    FCur.sure.assign(FWords, 0);
    FCur.may.assign(FWords, 0);
    for (int32_t i = 0; i < static_cast<int32_t>(analysis::predefinedVariables().size()); ++i) {
      set(FCur.sure, i);
      set(FCur.may, i);
    }
    block(FTree[0].a);
  }

private:
  struct Loop {
    int32_t variable;  // the loop's name as a variable, or -1
    bool barrier;      // a fork body: no loop outside it can be left from inside
    State exits;
  };
  struct Work {
    int32_t node;
    uint8_t step;
    int32_t aux = -1;
  };

  void assign(int32_t node) {
    const int32_t id = FFacts.variableOf(node);
    set(FCur.sure, id);
    set(FCur.may, id);
  }

  void warn(const SyntaxNode& at, std::string text) {
    warnAt(at.line, at.column, markLength(at), std::move(text));
  }
  void warnAt(uint32_t line, uint32_t column, uint32_t length, std::string text) {
    FDiagnostics.add(FFirstLine + static_cast<int32_t>(line), "waarschuwing: " + text, column + 1,
                     length);
  }

  void read(int32_t node) {
    if (FCur.dead) return;
    const int32_t id = FFacts.variableOf(node);
    if (has(FCur.sure, id)) return;
    const SyntaxNode& n = FTree[node];
    const std::string name = "'" + std::string(n.text) + "'";
    const std::vector<uint32_t>& where = FFacts.assignedLines(int32_t(id));
    if (has(FCur.may, id)) {
      std::string lines;
      for (uint32_t l : where)
        lines += (lines.empty() ? "" : ", ") + std::to_string(FFirstLine + int32_t(l));
      warn(n, "variabele " + name + " is mogelijk niet toegekend (toegekend op regel " + lines +
                  ", maar niet op elk pad hierheen): E_VARNF als deze regel "
                  "draait zonder die toekenning");
    } else {
      std::string text =
          "variabele " + name + " is nooit toegekend: E_VARNF zodra deze regel draait";
      if (!where.empty())
        text += " (de toekenning op regel " + std::to_string(FFirstLine + int32_t(where.front())) +
                " komt hier nooit eerder langs)";
      else if (const std::string_view near = nearestName(n.text); !near.empty())
        text += " (bedoelde je '" + std::string(near) + "'?)";
      warn(n, std::move(text));
    }
    // The server stops this path here; later reads on it would only repeat this.
    set(FCur.sure, id);
  }

  std::string_view nearestName(std::string_view name) const {
    const int limit = name.size() < 5 ? 1 : 2;
    std::string_view best;
    int bestDistance = limit + 1;
    for (std::size_t id = 0; id < FFacts.names().size(); ++id) {
      if (id >= analysis::predefinedVariables().size() && FFacts.assignedLines(int32_t(id)).empty())
        continue;
      const int d = editDistance(name, FFacts.names()[id], limit);
      if (d > 0 && d < bestDistance) {
        bestDistance = d;
        best = FFacts.names()[id];
      }
    }
    return best;
  }

  void call(int32_t node) {
    const analysis::CallFinding finding = analysis::checkCall(FTree, node);
    if (!finding.text.empty() && !FCur.dead) warn(FTree[finding.node], finding.text);
    if (FTree[node].text.size() == 5 && findBuiltin(FTree[node].text) == findBuiltin("raise"))
      die(node);
  }

  void die(int32_t node) {
    if (!FCur.dead) FEnd = node;
    FCur.dead = true;
  }

  void pushList(int32_t first) {
    const std::size_t from = FWork.size();
    for (int32_t i = first; i >= 0; i = FTree[i].next) FWork.push_back({i, 0});
    std::reverse(FWork.begin() + static_cast<std::ptrdiff_t>(from), FWork.end());
  }

  // Evaluates ROOT as the server does, left to right, with its own stack of work.
  void expression(int32_t root) {
    if (root < 0) return;
    const std::size_t base = FWork.size();
    const std::size_t savedBase = FSaved.size();
    FWork.push_back({root, 0});
    while (FWork.size() > base) {
      const Work w = FWork.back();
      FWork.pop_back();
      step(w);
    }
    FSaved.resize(savedBase);
  }

  void later(const Work& w) { FWork.push_back(w); }
  void now(int32_t node) {
    if (node >= 0) FWork.push_back({node, 0});
  }

  void step(const Work& w) {
    const SyntaxNode& n = FTree[w.node];
    switch (n.kind) {
      case SyntaxKind::Variable: read(w.node); return;
      case SyntaxKind::Binary:
        if (n.op == Tok::AndAnd || n.op == Tok::OrOr) {
          if (w.step == 0) {
            later({w.node, 1});
            now(n.a);
          } else if (w.step == 1) {
            FSaved.push_back(FCur);
            later({w.node, 2});
            now(n.b);
          } else {
            join(FCur, FSaved.back());
            FSaved.pop_back();
          }
          return;
        }
        now(n.b);
        now(n.a);
        return;
      case SyntaxKind::Conditional:
        if (w.step == 0) {
          // The value when true where the condition came out true, the other where
          // it came out false.
          State whenFalse;
          condition(n.a, whenFalse);
          FSaved.push_back(std::move(whenFalse));
          later({w.node, 2});
          now(n.b);
        } else if (w.step == 2) {
          std::swap(FCur, FSaved.back());
          later({w.node, 3});
          now(n.c);
        } else {
          join(FCur, FSaved.back());
          FSaved.pop_back();
        }
        return;
      case SyntaxKind::Catch:
        // The codes first, then the expression; an error anywhere in it goes to the
        // default with what the expression may have assigned so far.
        if (w.step == 0) {
          later({w.node, 1});
          pushList(n.b);
        } else if (w.step == 1) {
          FSaved.push_back(FCur);
          later({w.node, 2});
          now(n.a);
        } else if (w.step == 2) {
          State handler = std::move(FSaved.back());
          unite(handler.may, FFacts.regionOf(w.node));
          unite(handler.may, FCur.may);
          FSaved.back() = FCur;
          FCur = std::move(handler);
          later({w.node, 3});
          now(n.c);
        } else {
          join(FCur, FSaved.back());
          FSaved.pop_back();
        }
        return;
      case SyntaxKind::Assign: assignment(w, n); return;
      case SyntaxKind::Call:
        if (w.step == 0) {
          later({w.node, 1});
          pushList(n.a);
        } else {
          call(w.node);
        }
        return;
      case SyntaxKind::VerbCall:
        pushList(n.c);
        now(n.b);
        now(n.a);
        return;
      case SyntaxKind::List: pushList(n.a); return;
      case SyntaxKind::Literal:
      case SyntaxKind::Length:
      case SyntaxKind::Optional: return;
      default:  // Property, Index, Range, Negate, Not, Splice: their parts in order
        now(n.c);
        now(n.b);
        now(n.a);
        return;
    }
  }

  void assignment(const Work& w, const SyntaxNode& n) {
    const SyntaxNode& target = FTree[n.a];
    if (target.kind != SyntaxKind::Variable && target.kind != SyntaxKind::List) {
      // An index, range or property: what it names is read first, then the value.
      now(n.b);
      now(n.a);
      return;
    }
    if (w.step == 0) {
      later({w.node, 1});
      now(n.b);
      return;
    }
    if (target.kind == SyntaxKind::Variable) {
      assign(n.a);
      return;
    }
    // Scattering: the server fills every target the list reaches, then runs the
    // defaults of the '?' targets it did not reach, in order.
    int32_t item = w.step == 1 ? target.a : FTree[w.aux].next;
    if (w.step == 1) {
      for (int32_t t = target.a; t >= 0; t = FTree[t].next) {
        const SyntaxNode& tn = FTree[t];
        const int32_t v = tn.kind == SyntaxKind::Splice ? tn.a : t;
        set(FCur.may, FFacts.variableOf(v));
        if (tn.kind != SyntaxKind::Optional) set(FCur.sure, FFacts.variableOf(v));
      }
    } else {
      assign(w.aux);
    }
    for (; item >= 0; item = FTree[item].next)
      if (FTree[item].kind == SyntaxKind::Optional && FTree[item].a >= 0) {
        later({w.node, 2, item});
        now(FTree[item].a);
        return;
      }
  }

  static State noPath(std::size_t words) {
    State s;
    s.sure.assign(words, 0);
    s.may.assign(words, 0);
    s.dead = true;
    return s;
  }

  // Evaluates the condition ROOT as the server does. Afterwards the current state is
  // the one in which it came out true, and WHEN_FALSE the one in which it came out
  // false: '&&', '||' and '!' tell them apart ("if (a && (i = f(a)))" runs its body
  // only where i was assigned); any other expression leaves them alike. A chain of one
  // operator is walked along, not down, however long it is.
  void condition(int32_t root, State& whenFalse) {
    const SyntaxNode& n = FTree[root];
    if (n.kind == SyntaxKind::Not) {
      condition(n.a, whenFalse);
      std::swap(FCur, whenFalse);
      return;
    }
    if (n.kind != SyntaxKind::Binary || (n.op != Tok::AndAnd && n.op != Tok::OrOr)) {
      expression(root);
      whenFalse = FCur;
      return;
    }
    std::vector<int32_t> operands;  // the chain's operands, the last first
    int32_t left = root;
    for (; FTree[left].kind == SyntaxKind::Binary && FTree[left].op == n.op; left = FTree[left].a)
      operands.push_back(FTree[left].b);
    operands.push_back(left);
    // Where the chain is decided early: false for '&&', true for '||'.
    State decided = noPath(FWords);
    for (auto it = operands.rbegin(); it != operands.rend(); ++it) {
      State otherwise;
      condition(*it, otherwise);
      if (n.op == Tok::AndAnd) {
        join(decided, otherwise);
      } else {
        join(decided, FCur);
        FCur = std::move(otherwise);
      }
    }
    if (n.op == Tok::AndAnd) {
      whenFalse = std::move(decided);
    } else {
      whenFalse = std::move(FCur);
      FCur = std::move(decided);
    }
  }

  // A list of statements; past the point where every path has ended, the rest of the
  // block is marked once and not followed.
  void block(int32_t first) {
    for (int32_t s = first; s >= 0; s = FTree[s].next) {
      if (FCur.dead) {
        // A string on its own is how MOO code writes a comment: that it never
        // runs is no news.
        for (; s >= 0; s = FTree[s].next)
          if (!isComment(s)) {
            unreachable(s);
            break;
          }
        return;
      }
      FEnd = -1;
      statement(s);
    }
  }

  bool isComment(int32_t s) const {
    const SyntaxNode& n = FTree[s];
    return n.kind == SyntaxKind::ExprStmt && n.a >= 0 && FTree[n.a].kind == SyntaxKind::Literal &&
           FTree[n.a].op == Tok::Str;
  }

  void unreachable(int32_t s) {
    const SyntaxNode& n = FTree[s];
    std::string cause = "elk pad hierheen eindigt eerder";
    if (FEnd >= 0) {
      const SyntaxNode& e = FTree[FEnd];
      const char* word = e.kind == SyntaxKind::Return     ? "return"
                         : e.kind == SyntaxKind::Break    ? "break"
                         : e.kind == SyntaxKind::Continue ? "continue"
                                                          : "raise()";
      cause = std::string("ze volgt op '") + word + "' op regel " +
              std::to_string(FFirstLine + int32_t(e.line));
    }
    uint32_t length = markLength(n);
    if (n.kind == SyntaxKind::ExprStmt) {
      int32_t leaf = n.a;
      while (leaf >= 0 && (FTree[leaf].line != n.line || FTree[leaf].column != n.column))
        leaf = FTree[leaf].a;
      length = leaf >= 0 ? markLength(FTree[leaf]) : 1;
    }
    warnAt(n.line, n.column, length, "deze code draait nooit: " + cause);
  }

  // The body of the loop NODE, entered from the current state; DONE is the state in
  // which the loop ends without 'break' (unused for one that never ends that way).
  void loopBody(int32_t node, int32_t body, State done, bool runsForever) {
    FLoops.push_back(Loop{FFacts.variableOf(node), false, State{}});
    FLoops.back().exits.sure.assign(FWords, 0);
    FLoops.back().exits.may.assign(FWords, 0);
    FLoops.back().exits.dead = true;
    block(body);
    State exits = std::move(FLoops.back().exits);
    FLoops.pop_back();
    if (runsForever) {
      FCur = std::move(exits);
    } else {
      FCur = std::move(done);
      join(FCur, exits);
    }
    FEnd = -1;
  }

  void enterLoop(int32_t node) { unite(FCur.may, FFacts.regionOf(node)); }

  void statement(int32_t s) {
    const SyntaxNode& n = FTree[s];
    switch (n.kind) {
      case SyntaxKind::ExprStmt: expression(n.a); return;
      case SyntaxKind::Return:
        expression(n.a);
        die(s);
        return;
      case SyntaxKind::Break: {
        const int32_t named = FFacts.variableOf(s);
        for (auto it = FLoops.rbegin(); it != FLoops.rend() && !it->barrier; ++it)
          if (n.text.empty() || it->variable == named) {
            join(it->exits, FCur);
            break;
          }
        die(s);
        return;
      }
      case SyntaxKind::Continue: die(s); return;
      case SyntaxKind::If: {
        State ends;
        ends.sure.assign(FWords, 0);
        ends.may.assign(FWords, 0);
        ends.dead = true;
        bool otherwise = false;
        for (int32_t arm = n.a; arm >= 0; arm = FTree[arm].next) {
          const SyntaxNode& a = FTree[arm];
          if (a.kind == SyntaxKind::ElseArm) {
            otherwise = true;
            block(a.b);
            join(ends, FCur);
            break;
          }
          State notTaken;
          condition(a.a, notTaken);
          block(a.b);
          join(ends, FCur);
          FCur = std::move(notTaken);
        }
        if (!otherwise) join(ends, FCur);
        FCur = std::move(ends);
        FEnd = -1;
        return;
      }
      case SyntaxKind::ForList:
      case SyntaxKind::ForRange:
        expression(n.a);
        if (n.kind == SyntaxKind::ForRange) expression(n.b);
        enterLoop(s);
        set(FCur.may, FFacts.variableOf(s));  // from an earlier round
        {
          // An empty list or range leaves the variable as it was.
          State done = FCur;
          assign(s);
          loopBody(s, n.c, std::move(done), false);
        }
        return;
      case SyntaxKind::While: {
        enterLoop(s);
        State ends;
        condition(n.a, ends);
        if (FFacts.variableOf(s) >= 0) {
          // The loop's name receives the condition's value, true or not.
          assign(s);
          std::swap(FCur, ends);
          assign(s);
          std::swap(FCur, ends);
        }
        loopBody(s, n.b, std::move(ends), n.a >= 0 && trueLiteral(FTree[n.a]));
        return;
      }
      case SyntaxKind::Fork: {
        expression(n.a);
        if (FFacts.variableOf(s) >= 0) assign(s);
        // The body runs later, as a task of its own with a copy of the variables.
        const State outside = FCur;
        FLoops.push_back(Loop{-1, true, State{}});
        block(n.b);
        FLoops.pop_back();
        FCur = outside;
        FEnd = -1;
        return;
      }
      case SyntaxKind::Try: tryStatement(s, n); return;
      default: return;
    }
  }

  void tryStatement(int32_t s, const SyntaxNode& n) {
    const bool finally = n.b >= 0 && FTree[n.b].kind == SyntaxKind::FinallyArm;
    if (!finally)
      for (int32_t arm = n.b; arm >= 0; arm = FTree[arm].next)
        for (int32_t code = FTree[arm].a; code >= 0; code = FTree[code].next) expression(code);
    State handler = FCur;
    unite(handler.may, FFacts.regionOf(s));
    block(n.a);
    unite(handler.may, FCur.may);
    if (finally) {
      State body = std::move(FCur);
      FCur = std::move(handler);
      block(FTree[n.b].b);
      // What the finally arm assigns it assigns on every way through it.
      unite(FCur.sure, body.sure);
      unite(FCur.may, body.may);
      FCur.dead = FCur.dead || body.dead;
      FEnd = -1;
      return;
    }
    State ends = std::move(FCur);
    for (int32_t arm = n.b; arm >= 0; arm = FTree[arm].next) {
      FCur = handler;
      if (FFacts.variableOf(arm) >= 0) assign(arm);
      block(FTree[arm].b);
      join(ends, FCur);
    }
    FCur = std::move(ends);
    FEnd = -1;
  }

  const MooSyntaxTree& FTree;
  analysis::VariableFacts FFacts;
  int32_t FFirstLine;
  MooDiagnostics& FDiagnostics;

  std::size_t FWords = 0;

  State FCur;
  int32_t FEnd = -1;  // the statement or call that ended the current path, if one did
  std::vector<Loop> FLoops;
  std::vector<Work> FWork;
  std::vector<State> FSaved;
};

}  // namespace

void analyzeProgram(const MooSyntaxTree& tree, int32_t firstLine, MooDiagnostics& diagnostics) {
  if (tree.nodes.empty()) return;
  Analysis(tree, firstLine, diagnostics).run();
}

}  // namespace mooparser
