// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatCode.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <functional>
#include <memory>

#include "LayoutChanges.h"
#include "MooFormatter.h"
#include "SynEdit.h"

namespace {

// The longest the window goes without its events while the edits go in.
constexpr qint64 SliceMs = 40;

// The first non-blank column (1-based) of `line`.
int IndentedColumn(const QByteArray& line) {
  int column = 1;
  while (column <= line.size() && line.at(column - 1) == ' ') ++column;
  return column;
}

// Runs `work` on a thread of its own. Meanwhile the window goes on painting and its
// timers run, but the user's input waits until the work is done: nothing changes the text
// the work reads, and what the user typed meanwhile comes after the result.
void RunWhileTheWindowLives(const std::function<void()>& work) {
  QEventLoop loop;
  std::unique_ptr<QThread> thread(QThread::create(work));
  QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
  thread->start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  thread->wait();
}

}  // namespace

TFormatOutcome FormatMooCode(TSynEdit& editor, bool keepWindowAlive) {
  // The lines are read where the editor keeps them: nothing changes them until the edits.
  TSynEdit::TLineViews views = editor.lineViews();
  TLayoutChanges changes(views.Stored, views.Lines, editor.caretXY().Line - 1);
  mooparser::MooFormatted result;
  const auto work = [&] { result = mooparser::MooFormatter::format(views.Lines, changes); };
  if (keepWindowAlive)
    RunWhileTheWindowLives(work);
  else
    work();
  if (!result.ok) {
    return {false, QStringLiteral("Niet opgemaakt: ") + QString::fromUtf8(result.fault)};
  }
  changes.finish();
  if (changes.laidOut()) return {false, QStringLiteral("De code was al opgemaakt")};

  // Only what differs is replaced, so the undo history holds the changed parts, not the
  // whole text twice; one undo still takes all of it back.
  views = {};  // read no more: the edits change the stored text
  editor.beginUndoBlock();
  QElapsedTimer slice;
  slice.start();
  for (std::size_t i = changes.editCount(); i-- > 0;) {
    const TLayoutChanges::TEdit e = changes.edit(i);
    editor.replaceStored(qsizetype(e.From), qsizetype(e.To), e.Text);
    // Many edits take a while: the window paints now and then, the user's input waits.
    // (Each edit leaves its lines without end blanks, so the trim that the editor makes
    // after an event finds nothing to move the edits still to come.)
    if (keepWindowAlive && slice.elapsed() >= SliceMs) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      slice.restart();
    }
  }
  editor.endUndoBlock();
  const int line = changes.caretTarget() + 1;
  editor.setCaretXY({line, IndentedColumn(editor.line(line - 1))});
  return {true, QStringLiteral("Code opgemaakt zoals de server haar toont")};
}
