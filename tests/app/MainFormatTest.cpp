// SPDX-License-Identifier: GPL-3.0-or-later
// Code opmaken on a long verb in the window: the formatter works beside it, the window's
// own events go on meanwhile, and what would change the text (a close, here) waits for the
// result; the result, its undo and its redo are those of a short verb.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "ModalAnswer.h"
#include "MooFormatter.h"
#include "SynEdit.h"

namespace {

// Over a megabyte of code that is not in listing form: each line becomes four, or each
// line stays one with a number in another form (an edit a line then).
QByteArray LongMessyVerb(bool linesStay = false) {
  QByteArray text;
  for (int i = 0; text.size() < (3 << 19); ++i)
    text += linesStay
                ? "x = " + QByteArray::number(i) + ".5e1 + \"" + QByteArray(200, 'a') + "\";\n"
                : "x=" + QByteArray::number(i) + ";if(x)y=X;endif\n";
  return text;
}

// The text the listing gives in the editor, lines joined by LF and none after the last.
QByteArray Listed(const QByteArray& text) {
  const QList<QByteArray> split = text.split('\n');
  std::vector<std::string_view> lines;
  for (const QByteArray& l : split) lines.emplace_back(l.constData(), size_t(l.size()));
  const mooparser::MooFormatted listed = mooparser::MooFormatter::format(lines);
  EXPECT_TRUE(listed.ok);
  QByteArray out = QByteArray::fromStdString(listed.text);
  out.chop(1);
  return out;
}

class MainFormat : public ::testing::Test {
protected:
  QString Verb(const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("long.moo"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(MainFormat, LongVerbIsFormattedWhileTheWindowLives) {
  for (const bool linesStay : {false, true}) {
    SCOPED_TRACE(linesStay ? "small edits" : "lines moved");
    const QByteArray before = LongMessyVerb(linesStay);
    TfrmMain w({Verb(before)});
    const QByteArray original = w.editEditor->text("\n");
    bool eventsRan = false;
    QTimer::singleShot(0, &w,
                       [&] { eventsRan = w.formatting() && !w.mnuCodeOpmaken->isEnabled(); });
    w.mnuCodeOpmaken->trigger();
    EXPECT_TRUE(eventsRan);
    EXPECT_FALSE(w.formatting());
    EXPECT_TRUE(w.mnuCodeOpmaken->isEnabled());
    const QByteArray formatted = w.editEditor->text("\n");
    EXPECT_TRUE(formatted == Listed(before) + "\n");
    // On the last statement that began on the caret's line (the endif of the first line).
    EXPECT_EQ(w.editEditor->caretXY(), (TBufferCoord{linesStay ? 1 : 4, 1}));
    // One step back, one step forward.
    w.editEditor->undo();
    EXPECT_TRUE(w.editEditor->text("\n") == original);
    w.editEditor->redo();
    EXPECT_TRUE(w.editEditor->text("\n") == formatted);
    w.editEditor->undo();
    EXPECT_TRUE(w.editEditor->text("\n") == original);
  }
}

TEST_F(MainFormat, CloseAskedMeanwhileComesAfterTheResult) {
  const QByteArray before = LongMessyVerb();
  TfrmMain w({Verb(before)});
  w.show();
  QTimer::singleShot(0, &w, [&] { w.close(); });
  auto seen = std::make_shared<TSeenBox>();
  QByteArray textWhenAsked;
  AnswerNextBox(seen, QMessageBox::No, [&] { textWhenAsked = w.editEditor->text("\n"); });
  w.mnuCodeOpmaken->trigger();
  EXPECT_TRUE(seen->Shown);  // the question about the changes, once formatted
  EXPECT_TRUE(textWhenAsked == Listed(before) + "\n");
  EXPECT_FALSE(w.isVisible());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
