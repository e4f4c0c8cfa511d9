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
    "player", "this", "caller", "verb", "args", "argstr", "dobj", "dobjstr", "prepstr",
    "iobj", "iobjstr", "num", "obj", "str", "list", "err", "int", "float"};

} // namespace

std::span<const std::string_view> predefinedVariables() { return kPredefined; }

} // namespace analysis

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
void join(State& into, const State& from)
{
    unite(into.may, from.may);
    if (from.dead)
        return;
    if (into.dead) {
        into.sure = from.sure;
        into.dead = false;
        return;
    }
    for (std::size_t i = 0; i < into.sure.size(); ++i)
        into.sure[i] &= from.sure[i];
}

bool trueLiteral(const SyntaxNode& n)
{
    return n.kind == SyntaxKind::Literal && n.op == Tok::Int && n.text.find_first_not_of('0') !=
                                                                      std::string_view::npos;
}

class Analysis {
public:
    Analysis(const MooSyntaxTree& tree, int32_t firstLine, MooDiagnostics& diagnostics)
        : tree_(tree), facts_(tree), firstLine_(firstLine), diagnostics_(diagnostics)
    {
    }

    void run()
    {
        words_ = facts_.words();
        cur_.sure.assign(words_, 0);
        cur_.may.assign(words_, 0);
        for (int32_t i = 0; i < static_cast<int32_t>(analysis::predefinedVariables().size()); ++i) {
            set(cur_.sure, i);
            set(cur_.may, i);
        }
        block(tree_[0].a);
    }

private:
    struct Loop {
        int32_t variable; // the loop's name as a variable, or -1
        bool barrier;     // a fork body: no loop outside it can be left from inside
        State exits;
    };
    struct Work {
        int32_t node;
        uint8_t step;
        int32_t aux = -1;
    };


    void assign(int32_t node)
    {
        const int32_t id = facts_.variableOf(node);
        set(cur_.sure, id);
        set(cur_.may, id);
    }

    void warn(const SyntaxNode& at, std::string text)
    {
        warnAt(at.line, at.column, markLength(at), std::move(text));
    }
    void warnAt(uint32_t line, uint32_t column, uint32_t length, std::string text)
    {
        diagnostics_.add(firstLine_ + static_cast<int32_t>(line), "waarschuwing: " + text,
                         column + 1, length);
    }

    void read(int32_t node)
    {
        if (cur_.dead)
            return;
        const int32_t id = facts_.variableOf(node);
        if (has(cur_.sure, id))
            return;
        const SyntaxNode& n = tree_[node];
        const std::string name = "'" + std::string(n.text) + "'";
        const std::vector<uint32_t>& where = facts_.assignedLines(int32_t(id));
        if (has(cur_.may, id)) {
            std::string lines;
            for (uint32_t l : where)
                lines += (lines.empty() ? "" : ", ") + std::to_string(firstLine_ + int32_t(l));
            warn(n, "variabele " + name + " is mogelijk niet toegekend (toegekend op regel " +
                        lines + ", maar niet op elk pad hierheen): E_VARNF als deze regel "
                                "draait zonder die toekenning");
        } else {
            std::string text = "variabele " + name +
                               " is nooit toegekend: E_VARNF zodra deze regel draait";
            if (!where.empty())
                text += " (de toekenning op regel " +
                        std::to_string(firstLine_ + int32_t(where.front())) +
                        " komt hier nooit eerder langs)";
            else if (const std::string_view near = nearestName(n.text); !near.empty())
                text += " (bedoelde je '" + std::string(near) + "'?)";
            warn(n, std::move(text));
        }
        // The server stops this path here; later reads on it would only repeat this.
        set(cur_.sure, id);
    }

    std::string_view nearestName(std::string_view name) const
    {
        const int limit = name.size() < 5 ? 1 : 2;
        std::string_view best;
        int bestDistance = limit + 1;
        for (std::size_t id = 0; id < facts_.names().size(); ++id) {
            if (id >= analysis::predefinedVariables().size() && facts_.assignedLines(int32_t(id)).empty())
                continue;
            const int d = editDistance(name, facts_.names()[id], limit);
            if (d > 0 && d < bestDistance) {
                bestDistance = d;
                best = facts_.names()[id];
            }
        }
        return best;
    }

    void call(int32_t node)
    {
        const analysis::CallFinding finding = analysis::checkCall(tree_, node);
        if (!finding.text.empty() && !cur_.dead)
            warn(tree_[finding.node], finding.text);
        if (tree_[node].text.size() == 5 && findBuiltin(tree_[node].text) == findBuiltin("raise"))
            die(node);
    }

    void die(int32_t node)
    {
        if (!cur_.dead)
            end_ = node;
        cur_.dead = true;
    }

    void pushList(int32_t first)
    {
        const std::size_t from = work_.size();
        for (int32_t i = first; i >= 0; i = tree_[i].next)
            work_.push_back({i, 0});
        std::reverse(work_.begin() + static_cast<std::ptrdiff_t>(from), work_.end());
    }

    // Evaluates ROOT as the server does, left to right, with its own stack of work.
    void expression(int32_t root)
    {
        if (root < 0)
            return;
        const std::size_t base = work_.size();
        const std::size_t savedBase = saved_.size();
        work_.push_back({root, 0});
        while (work_.size() > base) {
            const Work w = work_.back();
            work_.pop_back();
            step(w);
        }
        saved_.resize(savedBase);
    }

    void later(const Work& w) { work_.push_back(w); }
    void now(int32_t node)
    {
        if (node >= 0)
            work_.push_back({node, 0});
    }

    void step(const Work& w)
    {
        const SyntaxNode& n = tree_[w.node];
        switch (n.kind) {
        case SyntaxKind::Variable:
            read(w.node);
            return;
        case SyntaxKind::Binary:
            if (n.op == Tok::AndAnd || n.op == Tok::OrOr) {
                if (w.step == 0) {
                    later({w.node, 1});
                    now(n.a);
                } else if (w.step == 1) {
                    saved_.push_back(cur_);
                    later({w.node, 2});
                    now(n.b);
                } else {
                    join(cur_, saved_.back());
                    saved_.pop_back();
                }
                return;
            }
            now(n.b);
            now(n.a);
            return;
        case SyntaxKind::Conditional:
            if (w.step == 0) {
                later({w.node, 1});
                now(n.a);
            } else if (w.step == 1) {
                saved_.push_back(cur_);
                later({w.node, 2});
                now(n.b);
            } else if (w.step == 2) {
                std::swap(cur_, saved_.back());
                later({w.node, 3});
                now(n.c);
            } else {
                join(cur_, saved_.back());
                saved_.pop_back();
            }
            return;
        case SyntaxKind::Catch:
            // The codes first, then the expression; an error anywhere in it goes to the
            // default with what the expression may have assigned so far.
            if (w.step == 0) {
                later({w.node, 1});
                pushList(n.b);
            } else if (w.step == 1) {
                saved_.push_back(cur_);
                later({w.node, 2});
                now(n.a);
            } else if (w.step == 2) {
                State handler = std::move(saved_.back());
                unite(handler.may, facts_.regionOf(w.node));
                unite(handler.may, cur_.may);
                saved_.back() = cur_;
                cur_ = std::move(handler);
                later({w.node, 3});
                now(n.c);
            } else {
                join(cur_, saved_.back());
                saved_.pop_back();
            }
            return;
        case SyntaxKind::Assign:
            assignment(w, n);
            return;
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
        case SyntaxKind::List:
            pushList(n.a);
            return;
        case SyntaxKind::Literal: case SyntaxKind::Length: case SyntaxKind::Optional:
            return;
        default: // Property, Index, Range, Negate, Not, Splice: their parts in order
            now(n.c);
            now(n.b);
            now(n.a);
            return;
        }
    }

    void assignment(const Work& w, const SyntaxNode& n)
    {
        const SyntaxNode& target = tree_[n.a];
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
        int32_t item = w.step == 1 ? target.a : tree_[w.aux].next;
        if (w.step == 1) {
            for (int32_t t = target.a; t >= 0; t = tree_[t].next) {
                const SyntaxNode& tn = tree_[t];
                const int32_t v = tn.kind == SyntaxKind::Splice ? tn.a : t;
                set(cur_.may, facts_.variableOf(v));
                if (tn.kind != SyntaxKind::Optional)
                    set(cur_.sure, facts_.variableOf(v));
            }
        } else {
            assign(w.aux);
        }
        for (; item >= 0; item = tree_[item].next)
            if (tree_[item].kind == SyntaxKind::Optional && tree_[item].a >= 0) {
                later({w.node, 2, item});
                now(tree_[item].a);
                return;
            }
    }

    // A list of statements; past the point where every path has ended, the rest of the
    // block is marked once and not followed.
    void block(int32_t first)
    {
        for (int32_t s = first; s >= 0; s = tree_[s].next) {
            if (cur_.dead) {
                // A string on its own is how MOO code writes a comment: that it never
                // runs is no news.
                for (; s >= 0; s = tree_[s].next)
                    if (!isComment(s)) {
                        unreachable(s);
                        break;
                    }
                return;
            }
            end_ = -1;
            statement(s);
        }
    }

    bool isComment(int32_t s) const
    {
        const SyntaxNode& n = tree_[s];
        return n.kind == SyntaxKind::ExprStmt && n.a >= 0 &&
               tree_[n.a].kind == SyntaxKind::Literal && tree_[n.a].op == Tok::Str;
    }

    void unreachable(int32_t s)
    {
        const SyntaxNode& n = tree_[s];
        std::string cause = "elk pad hierheen eindigt eerder";
        if (end_ >= 0) {
            const SyntaxNode& e = tree_[end_];
            const char* word = e.kind == SyntaxKind::Return    ? "return"
                               : e.kind == SyntaxKind::Break    ? "break"
                               : e.kind == SyntaxKind::Continue ? "continue"
                                                                : "raise()";
            cause = std::string("ze volgt op '") + word + "' op regel " +
                    std::to_string(firstLine_ + int32_t(e.line));
        }
        uint32_t length = markLength(n);
        if (n.kind == SyntaxKind::ExprStmt) {
            int32_t leaf = n.a;
            while (leaf >= 0 && (tree_[leaf].line != n.line || tree_[leaf].column != n.column))
                leaf = tree_[leaf].a;
            length = leaf >= 0 ? markLength(tree_[leaf]) : 1;
        }
        warnAt(n.line, n.column, length, "deze code draait nooit: " + cause);
    }

    // The body of the loop NODE, entered from the current state; DONE is the state in
    // which the loop ends without 'break' (unused for one that never ends that way).
    void loopBody(int32_t node, int32_t body, State done, bool runsForever)
    {
        loops_.push_back(Loop{facts_.variableOf(node), false, State{}});
        loops_.back().exits.sure.assign(words_, 0);
        loops_.back().exits.may.assign(words_, 0);
        loops_.back().exits.dead = true;
        block(body);
        State exits = std::move(loops_.back().exits);
        loops_.pop_back();
        if (runsForever) {
            cur_ = std::move(exits);
        } else {
            cur_ = std::move(done);
            join(cur_, exits);
        }
        end_ = -1;
    }

    void enterLoop(int32_t node) { unite(cur_.may, facts_.regionOf(node)); }

    void statement(int32_t s)
    {
        const SyntaxNode& n = tree_[s];
        switch (n.kind) {
        case SyntaxKind::ExprStmt:
            expression(n.a);
            return;
        case SyntaxKind::Return:
            expression(n.a);
            die(s);
            return;
        case SyntaxKind::Break: {
            const int32_t named = facts_.variableOf(s);
            for (auto it = loops_.rbegin(); it != loops_.rend() && !it->barrier; ++it)
                if (n.text.empty() || it->variable == named) {
                    join(it->exits, cur_);
                    break;
                }
            die(s);
            return;
        }
        case SyntaxKind::Continue:
            die(s);
            return;
        case SyntaxKind::If: {
            State ends;
            ends.sure.assign(words_, 0);
            ends.may.assign(words_, 0);
            ends.dead = true;
            bool otherwise = false;
            for (int32_t arm = n.a; arm >= 0; arm = tree_[arm].next) {
                const SyntaxNode& a = tree_[arm];
                if (a.kind == SyntaxKind::ElseArm) {
                    otherwise = true;
                    block(a.b);
                    join(ends, cur_);
                    break;
                }
                expression(a.a);
                State notTaken = cur_;
                block(a.b);
                join(ends, cur_);
                cur_ = std::move(notTaken);
            }
            if (!otherwise)
                join(ends, cur_);
            cur_ = std::move(ends);
            end_ = -1;
            return;
        }
        case SyntaxKind::ForList: case SyntaxKind::ForRange:
            expression(n.a);
            if (n.kind == SyntaxKind::ForRange)
                expression(n.b);
            enterLoop(s);
            set(cur_.may, facts_.variableOf(s)); // from an earlier round
            {
                // An empty list or range leaves the variable as it was.
                State done = cur_;
                assign(s);
                loopBody(s, n.c, std::move(done), false);
            }
            return;
        case SyntaxKind::While:
            enterLoop(s);
            expression(n.a);
            if (facts_.variableOf(s) >= 0)
                assign(s);
            loopBody(s, n.b, cur_, n.a >= 0 && trueLiteral(tree_[n.a]));
            return;
        case SyntaxKind::Fork: {
            expression(n.a);
            if (facts_.variableOf(s) >= 0)
                assign(s);
            // The body runs later, as a task of its own with a copy of the variables.
            const State outside = cur_;
            loops_.push_back(Loop{-1, true, State{}});
            block(n.b);
            loops_.pop_back();
            cur_ = outside;
            end_ = -1;
            return;
        }
        case SyntaxKind::Try:
            tryStatement(s, n);
            return;
        default:
            return;
        }
    }

    void tryStatement(int32_t s, const SyntaxNode& n)
    {
        const bool finally = n.b >= 0 && tree_[n.b].kind == SyntaxKind::FinallyArm;
        if (!finally)
            for (int32_t arm = n.b; arm >= 0; arm = tree_[arm].next)
                for (int32_t code = tree_[arm].a; code >= 0; code = tree_[code].next)
                    expression(code);
        State handler = cur_;
        unite(handler.may, facts_.regionOf(s));
        block(n.a);
        unite(handler.may, cur_.may);
        if (finally) {
            State body = std::move(cur_);
            cur_ = std::move(handler);
            block(tree_[n.b].b);
            // What the finally arm assigns it assigns on every way through it.
            unite(cur_.sure, body.sure);
            unite(cur_.may, body.may);
            cur_.dead = cur_.dead || body.dead;
            end_ = -1;
            return;
        }
        State ends = std::move(cur_);
        for (int32_t arm = n.b; arm >= 0; arm = tree_[arm].next) {
            cur_ = handler;
            if (facts_.variableOf(arm) >= 0)
                assign(arm);
            block(tree_[arm].b);
            join(ends, cur_);
        }
        cur_ = std::move(ends);
        end_ = -1;
    }

    const MooSyntaxTree& tree_;
    analysis::VariableFacts facts_;
    int32_t firstLine_;
    MooDiagnostics& diagnostics_;

    std::size_t words_ = 0;

    State cur_;
    int32_t end_ = -1; // the statement or call that ended the current path, if one did
    std::vector<Loop> loops_;
    std::vector<Work> work_;
    std::vector<State> saved_;
};

} // namespace

void analyzeProgram(const MooSyntaxTree& tree, int32_t firstLine, MooDiagnostics& diagnostics)
{
    if (tree.nodes.empty())
        return;
    Analysis(tree, firstLine, diagnostics).run();
}

} // namespace mooparser
