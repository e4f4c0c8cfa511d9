// SPDX-License-Identifier: GPL-3.0-or-later
// What the MOO editing aids cost: a keystroke (edit, restyle, fold update, repaint) in a
// 20,000-line verb, and opening and Ctrl+End in a 1,000,000-line file, each with the
// colouring alone (the editor before the aids) and with colouring and aids.
//
//   tolmar-aids-bench [VERB_LINES [BIG_LINES [ROUNDS [MODE]]]]   (default 20000 1000000 5 both)
//
// Times are the best of ROUNDS (other load on the machine only ever adds time); still,
// compare the two columns of one run, not runs with each other. MODE "colouring" or "aids" runs one
// column only, for counting instructions (valgrind --tool=callgrind) of each on its own.

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GeneratedVerb.h"
#include "MooEditAids.h"
#include "SynEdit.h"
#include "SynEditView.h"
#include "SynHighlighterLambdaMOO.h"
#include "SynLexerAdapter.h"

namespace {

using Sci = QsciScintillaBase;

double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

QByteArray VerbText(int lines) {
  QByteArray text;
  for (const std::string& line : generatedVerb(lines)) {
    text.append(line.data(), qsizetype(line.size()));
    text.append('\n');
  }
  text.chop(1);
  return text;
}

// An editor colouring MOO code, with the aids or with the colouring alone (the lexer
// adapter attached directly, as the editor did before the aids existed).
struct Editor {
  explicit Editor(bool aids) {
    edit.resize(900, 700);
    edit.show();
    if (aids) {
      edit.setHighlighter(&moo);
      attached = std::make_unique<TMooEditAids>(edit.view());
    } else {
      TSynEditView* view = edit.view();
      auto* lexer = new TSynLexerAdapter(&moo, view);
      lexer->applyAttributes(view->baseFont(), view->palette().color(QPalette::WindowText),
                             view->palette().color(QPalette::Base));
      view->setLexer(lexer);
    }
    QApplication::processEvents();
  }
  void paint() { edit.view()->viewport()->repaint(); }
  TSynLambdaMOOSyn moo;
  TSynEdit edit;
  std::unique_ptr<TMooEditAids> attached;
};

void Report(const char* what, double today, double aids, const char* unit) {
  std::printf("%-44s %10.1f %10.1f %s  (%+.0f%%)\n", what, today, aids, unit,
              today > 0 ? (aids - today) * 100.0 / today : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int verbLines = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int bigLines = argc > 2 ? std::atoi(argv[2]) : 1000000;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
  const QByteArray mode = argc > 4 ? QByteArray(argv[4]) : QByteArray("both");
  const int firstMode = mode == "aids" ? 1 : 0;
  const int lastMode = mode == "colouring" ? 0 : 1;

  std::printf("%-44s %10s %10s\n", "", "colouring", "+aids");

  const QByteArray verb = VerbText(verbLines);
  const int typed = 40;
  struct Case {
    const char* name;
    int line;
    int keys;  // keys per step
    std::function<void(TSynEditView*)> step;
  };
  const Case cases[] = {
      {"type a letter (no block word)", verbLines / 2, 1,
       [](TSynEditView* v) { QTest::keyClick(v, Qt::Key_X); }},
      {"Enter (a line inserted)", verbLines / 2, 1,
       [](TSynEditView* v) { QTest::keyClick(v, Qt::Key_Return); }},
      {"\"if \" typed at the top (every level moves)", 2, 3,
       [](TSynEditView* v) { QTest::keyClicks(v, "if "); }},
  };
  for (const Case& c : cases) {
    double result[2] = {0, 0};
    for (int aids = firstMode; aids <= lastMode; ++aids) {
      Editor e(aids);
      std::vector<double> samples;
      for (int r = 0; r < rounds; ++r) {
        e.edit.setText(verb, verbLines);
        e.edit.setCaretXY({c.line, 1});
        e.paint();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < typed; ++i) {
          c.step(e.edit.view());
          e.paint();
        }
        samples.push_back(double(t.nsecsElapsed()) / 1e3 / (typed * c.keys));
      }
      result[aids] = Best(samples);
    }
    Report(c.name, result[0], result[1], "us/key");
  }

  const QByteArray big = VerbText(bigLines);
  double open[2] = {0, 0}, end[2] = {0, 0}, off[2] = {0, 0};
  for (int aids = firstMode; aids <= lastMode; ++aids) {
    Editor e(aids);
    std::vector<double> opens, ends;
    for (int r = 0; r < rounds; ++r) {
      e.edit.setText(QByteArray(), 0);
      e.paint();
      QElapsedTimer t;
      t.start();
      e.edit.setText(big, bigLines);
      e.paint();
      opens.push_back(double(t.nsecsElapsed()) / 1e6);
      t.restart();
      QTest::keyClick(e.edit.view(), Qt::Key_End, Qt::ControlModifier);
      e.paint();
      ends.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    open[aids] = Best(opens);
    end[aids] = Best(ends);
    // Colouring switched off (Ctrl+H), which takes the aids away with it.
    QElapsedTimer t;
    t.start();
    if (aids) {
      e.edit.setHighlighter(nullptr);
    } else {
      e.edit.view()->setLexer(nullptr);
    }
    e.paint();
    off[aids] = double(t.nsecsElapsed()) / 1e6;
  }
  char label[64];
  std::snprintf(label, sizeof label, "open %d lines (text in, first paint)", bigLines);
  Report(label, open[0], open[1], "ms");
  Report("Ctrl+End there (move and paint)", end[0], end[1], "ms");
  Report("colouring off there", off[0], off[1], "ms");
  return 0;
}
