// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor costs where large verbs make it slow, measured inside the program and
// without a display server:
//
//   jump   Ctrl+End in a 1,000,000-line verb dump until the window is repainted
//   keys   a keystroke at its end: the edit, its bookkeeping and the repaint
//   long   loading one 5 MB line until it is painted, and a keystroke in it
//   copy   the recovery copy's step on the window thread at the end of the verb dump:
//          into fresh memory, and into room made ready beforehand (as the editor does)
//
//   tolmar-editor-bench [jump|keys|long|copy ...] [--lines N] [--line-bytes N] [--keys N]
//                       [--accessible]
//
// --accessible runs on a real display (xcb) with Qt's AT-SPI bridge on, so that each edit
// and caret move goes out to whatever assistive tool listens on the accessibility bus; the
// window's event loop runs for a moment after each key, unmeasured, to answer the tool's
// questions. bench/editor/atspi-keys.py starts a private display, bus and listener for it.
//
// Each step is reported in wall-clock time and in the CPU time of the program's thread;
// the second depends far less on other load on the machine. Under
// `valgrind --tool=callgrind --collect-atstart=no` each measured step is collected on its
// own and dumped under its name, so instruction counts compare builds exactly.

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TOLMAR_COLLECT_BEGIN() CALLGRIND_TOGGLE_COLLECT
#define TOLMAR_COLLECT_END(name) \
  CALLGRIND_TOGGLE_COLLECT;      \
  CALLGRIND_DUMP_STATS_AT(name)
#else
#define TOLMAR_COLLECT_BEGIN()
#define TOLMAR_COLLECT_END(name)
#endif

#include "MooEditAids.h"
#include "SynEdit.h"
#include "SynEditView.h"
#include "SynHighlighterLambdaMOO.h"

namespace {

// xorshift64*: the same text on every run and every machine.
class TRandom {
public:
  std::uint64_t next() {
    FState ^= FState >> 12;
    FState ^= FState << 25;
    FState ^= FState >> 27;
    return FState * 0x2545F4914F6CDD1DULL;
  }
  std::size_t below(std::size_t n) { return std::size_t((next() >> 11) % n); }
  template <typename T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(N)];
  }

private:
  std::uint64_t FState = 0x9E3779B97F4A7C15ULL;
};

const char* const Idents[] = {"x",     "what",   "who",    "thing", "msg",
                              "lines", "target", "result", "count", "props",
                              "owner", "items",  "name",   "value", "idx"};
const char* const Objects[] = {"this",        "player", "caller", "dobj", "$string_utils",
                               "$list_utils", "#1",     "#62",    "#1734"};
const char* const Verbs[] = {"tell", "notify", "announce", "moveto", "match_object", "title"};
const char* const Builtins[] = {"valid",     "length", "tostr", "typeof", "listappend", "setadd",
                                "is_player", "index",  "toint", "max",    "properties", "raise"};
const char* const Errors[] = {"E_PERM", "E_INVARG", "E_PROPNF", "E_VERBNF", "E_TYPE", "E_RANGE"};
const char* const Words[] = {"You",   "see", "nothing", "special", "here",      "the",
                             "door",  "is",  "locked",  "with",    "a",         "loud",
                             "creak", "to",  "your",    "object",  "not",       "found",
                             "done",  "ok",  "%n",      "%t",      "\xE9\xE9n", "caf\xE9"};

// One expression of verb code.
std::string Atom(TRandom& r) {
  switch (r.below(8)) {
    case 0:
    case 1: return r.pick(Idents);
    case 2: {
      std::string s = "\"";
      for (std::size_t n = 2 + r.below(10); n > 0; --n)
        s += std::string(r.pick(Words)) + (n > 1 ? " " : "");
      return s + "\"";
    }
    case 3: return std::to_string(r.below(1000));
    case 4: return std::string(r.pick(Objects)) + ".name";
    case 5: return r.pick(Errors);
    case 6: return std::string(r.pick(Builtins)) + "(" + r.pick(Idents) + ")";
    default: return std::string(r.pick(Objects)) + ":" + r.pick(Verbs) + "(" + r.pick(Idents) + ")";
  }
}

// `lines` lines of indented statements and block words, about 40 bytes each.
QByteArray VerbDump(int lines) {
  TRandom r;
  QByteArray text;
  text.reserve(qsizetype(lines) * 42);
  int depth = 0;
  for (int i = 0; i < lines; ++i) {
    std::string line(std::size_t(2 * depth), ' ');
    const std::size_t k = r.below(10);
    if (k == 0 && depth < 4) {
      line += "if (" + Atom(r) + " == " + Atom(r) + ")";
      ++depth;
    } else if (k == 1 && depth > 0) {
      --depth;
      line.resize(std::size_t(2 * depth));
      line += "endif";
    } else if (k < 5) {
      line += std::string(r.pick(Idents)) + " = " + Atom(r) + ";";
    } else {
      line += std::string(r.pick(Objects)) + ":" + r.pick(Verbs) + "(" + Atom(r) + ");";
    }
    text += line.c_str();
    text += '\n';
  }
  text.chop(1);
  return text;
}

// One list literal of `bytes` bytes, as a generated table in a verb looks.
QByteArray LongLine(int bytes) {
  TRandom r;
  std::string line = "big_list = {";
  while (int(line.size()) < bytes - 40) line += Atom(r) + ", ";
  line += "0};";
  return QByteArray(line.c_str(), qsizetype(line.size()));
}

double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Milliseconds of one step: wall clock and CPU.
struct TTime {
  double Wall;
  double Cpu;
};

long PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

struct TEditor {
  TSynLambdaMOOSyn Highlighter;
  TSynEdit Edit;
  std::unique_ptr<TMooEditAids> Aids;

  TEditor() {
    Edit.resize(900, 600);
    Edit.setHighlighter(&Highlighter);
    // Attached with the colouring, as the window does.
    Aids = std::make_unique<TMooEditAids>(Edit.view());
    Edit.setFontName(QStringLiteral("Courier New"));
    Edit.show();
    QApplication::processEvents();
  }
  TSynEditView* view() { return Edit.view(); }
  // Runs `step` and repaints the window at once, as the screen would show it.
  TTime timed(const char* name, const std::function<void()>& step) {
    QElapsedTimer t;
    t.start();
    const double cpu = CpuMs();
    TOLMAR_COLLECT_BEGIN();
    step();
    view()->viewport()->repaint();
    TOLMAR_COLLECT_END(name);
    return {double(t.nsecsElapsed()) / 1e6, CpuMs() - cpu};
  }
  void load(const QByteArray& text) { Edit.setText(text, int(text.count('\n')) + 1); }
};

void Report(const char* what, const std::vector<TTime>& times) {
  for (const bool cpu : {false, true}) {
    std::vector<double> ms;
    for (const TTime& t : times) ms.push_back(cpu ? t.Cpu : t.Wall);
    std::sort(ms.begin(), ms.end());
    auto at = [&ms](double q) {
      return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))];
    };
    std::printf("%-28s %-5s median %8.2f ms  p90 %8.2f  p99 %8.2f  worst %8.2f  (%zu)\n", what,
                cpu ? "cpu" : "wall", at(0.5), at(0.9), at(0.99), ms.back(), ms.size());
  }
}

bool gAccessible = false;

void TypeKeys(TEditor& e, const char* what, int keys) {
  std::vector<TTime> ms;
  for (int i = 0; i < keys; ++i) {
    ms.push_back(e.timed("key", [&e] { QTest::keyClick(e.view(), Qt::Key_X); }));
    // A listening tool's questions about the edit are answered between keys, as the
    // window's event loop would.
    if (gAccessible) QTest::qWait(5);
    if (qEnvironmentVariableIsSet("BENCH_TRACE"))
      std::printf("  key %d: %.2f ms cpu\n", i, ms.back().Cpu);
  }
  Report(what, ms);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) gAccessible = gAccessible || QByteArray(argv[i]) == "--accessible";
  if (gAccessible) {
    // The AT-SPI bridge lives in the xcb platform; it is on whether or not a tool listens.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);

  int lines = 1000000;
  int lineBytes = 5000000;
  int keys = 40;
  QStringList parts;
  for (int i = 1; i < argc; ++i) {
    const QByteArray a = argv[i];
    if (a == "--lines" && i + 1 < argc)
      lines = std::atoi(argv[++i]);
    else if (a == "--line-bytes" && i + 1 < argc)
      lineBytes = std::atoi(argv[++i]);
    else if (a == "--keys" && i + 1 < argc)
      keys = std::atoi(argv[++i]);
    else if (a == "--accessible")
      continue;
    else
      parts << QString::fromLatin1(a);
  }
  if (parts.isEmpty())
    parts = {QStringLiteral("jump"), QStringLiteral("keys"), QStringLiteral("long"),
             QStringLiteral("copy")};

  if (parts.contains(QStringLiteral("jump")) || parts.contains(QStringLiteral("keys")) ||
      parts.contains(QStringLiteral("copy")) || parts.contains(QStringLiteral("wholetext"))) {
    const QByteArray dump = VerbDump(lines);
    std::printf("verb dump: %d lines, %.1f MB\n", lines, double(dump.size()) / 1e6);
    TEditor e;
    Report("load and first paint", {e.timed("load", [&] { e.load(dump); })});
    if (parts.contains(QStringLiteral("jump"))) {
      std::vector<TTime> ms;
      for (int i = 0; i < 5; ++i) {
        ms.push_back(
            e.timed("jump", [&e] { QTest::keyClick(e.view(), Qt::Key_End, Qt::ControlModifier); }));
        e.timed("home", [&e] { QTest::keyClick(e.view(), Qt::Key_Home, Qt::ControlModifier); });
        // A fresh document each time: nothing styled yet, as after opening it.
        if (i + 1 < 5) e.load(dump);
      }
      Report("Ctrl+End and repaint", ms);
    }
    if (parts.contains(QStringLiteral("keys"))) {
      QTest::keyClick(e.view(), Qt::Key_End, Qt::ControlModifier);
      e.view()->viewport()->repaint();
      if (gAccessible) {
        // The editor has the focus, as when a user types, and the bridge has told the
        // tools so; the edits that follow go out to them.
        QApplication::setActiveWindow(&e.Edit);
        e.view()->setFocus();
        QTest::qWait(500);
        std::printf("assistive tools %s\n",
                    QAccessible::isActive() ? "listening" : "NOT listening");
      }
      TypeKeys(e, "keystroke at the end", keys);
    }
    if (parts.contains(QStringLiteral("wholetext"))) {
      // What a screen reader asks after each typed letter in a large verb (Orca's
      // isAutoTextEvent): the whole text, which the bridge then sends as UTF-8.
      QTest::keyClick(e.view(), Qt::Key_End, Qt::ControlModifier);
      QAccessibleTextInterface* t =
          QAccessible::queryAccessibleInterface(e.view())->textInterface();
      std::vector<TTime> answer, sent;
      for (int i = 0; i < 10; ++i) {
        QTest::keyClick(e.view(), Qt::Key_X);
        QString whole;
        answer.push_back(e.timed("whole-text", [&] { whole = t->text(0, t->characterCount()); }));
        sent.push_back(e.timed("whole-utf8", [&] { (void)whole.toUtf8(); }));
      }
      Report("whole text answered", answer);
      Report("whole text as UTF-8", sent);
    }
    if (parts.contains(QStringLiteral("copy"))) {
      QTest::keyClick(e.view(), Qt::Key_End, Qt::ControlModifier);
      QTest::keyClick(e.view(), Qt::Key_X);
      std::vector<TTime> fresh, ready;
      for (int i = 0; i < 5; ++i) {
        fresh.push_back(e.timed("copy-fresh", [&e] { (void)e.Edit.textCopy(); }));
        // Room touched page by page beforehand, as the recovery session's thread makes it.
        QByteArray room(e.Edit.storedLength() + 65536, Qt::Uninitialized);
        for (qsizetype p = 0; p < room.size(); p += 4096) room.data()[p] = 0;
        ready.push_back(e.timed("copy-ready", [&] { (void)e.Edit.textCopy(std::move(room)); }));
      }
      Report("recovery copy, fresh memory", fresh);
      Report("recovery copy, room ready", ready);
    }
    std::printf("%-34s %8ld MB\n", "peak memory so far", PeakRssMb());
  }

  if (parts.contains(QStringLiteral("long"))) {
    const QByteArray line = LongLine(lineBytes);
    std::printf("long line: %.1f MB\n", double(line.size()) / 1e6);
    TEditor e;
    Report("load and first paint", {e.timed("long-load", [&] { e.load(line); })});
    TypeKeys(e, "keystroke in the long line", std::max(1, keys / 4));
    std::printf("%-34s %8ld MB\n", "peak memory so far", PeakRssMb());
  }
  return 0;
}
