// SPDX-License-Identifier: GPL-3.0-or-later
// Files and texts dropped on the main window, handed to Qt as the platform hands it a drag
// from another program (a file manager, Explorer): the drag is moved over a point of the
// window and dropped there, and Qt finds the widget under it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <memory>
#include <utility>

#include "Main.h"
#include "ModalAnswer.h"
#include "SynEdit.h"
#include "SynEditView.h"

namespace {

void Spit(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
}

QString Caption(const QString& path) {
  return QStringLiteral("Tolmar Editor - ") + QDir::toNativeSeparators(path);
}

// A drag as a file manager offers it: the files' addresses, and their paths as text too
// (as some file managers add, and which the editor would insert).
std::unique_ptr<QMimeData> Files(const QStringList& paths) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
  data->setUrls(urls);
  data->setText(paths.join(QLatin1Char('\n')));
  return data;
}

std::unique_ptr<QMimeData> Text(const QString& text) {
  auto data = std::make_unique<QMimeData>();
  data->setText(text);
  return data;
}

// Moves a drag of `data` over the middle of `target`, a widget of the window `w`, and drops
// it there if the window takes it (else the drag leaves again). True when it was dropped.
bool DragAndDrop(TfrmMain& w, QWidget* target, const QMimeData& data) {
  QWindow* window = w.windowHandle();
  const QPoint at = target->mapTo(&w, target->rect().center());
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  const QPlatformDragQtResponse drag =
      QWindowSystemInterface::handleDrag(window, &data, at, offered, Qt::LeftButton, {});
  if (!drag.isAccepted()) {
    QWindowSystemInterface::handleDrag(window, nullptr, at, offered, Qt::NoButton, {});
    return false;
  }
  const QPlatformDropQtResponse drop =
      QWindowSystemInterface::handleDrop(window, &data, at, offered, Qt::NoButton, {});
  // Files are copied, never moved: a file manager removes files it was told were moved.
  if (drop.isAccepted()) {
    EXPECT_NE(drop.acceptedAction(), Qt::MoveAction);
  }
  return drop.isAccepted();
}

// Waits for the dropped file to be opened (after the drop, once its event has returned).
bool Opened(const TfrmMain& w, const QString& path) {
  return QTest::qWaitFor([&] { return w.FileName() == path; }, 5000);
}

QWidget* Editor(const TfrmMain& w) { return w.editEditor->view()->viewport(); }

class MainDrop : public ::testing::Test {
protected:
  void SetUp() override {
    Spit(first, "return 1;\n");
    Spit(second, "return 2;\n");
    Spit(third, "return 3;\n");
  }
  // A window on the screen, with `path` open if one is given.
  static std::unique_ptr<TfrmMain> Shown(const QString& path = QString()) {
    auto w = std::make_unique<TfrmMain>(path.isEmpty() ? QStringList() : QStringList{path});
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
  }

  QTemporaryDir dir;
  const QString first = dir.filePath(QStringLiteral("first.moo"));
  const QString second = dir.filePath(QStringLiteral("second.txt"));
  const QString third = dir.filePath(QStringLiteral("third.moo"));
};

}  // namespace

TEST_F(MainDrop, AFileDroppedAnywhereOnTheWindowOpens) {
  const QList<std::pair<const char*, std::function<QWidget*(const TfrmMain&)>>> targets = {
      {"the editor", Editor},
      {"the tool bar", [](const TfrmMain& w) { return w.tlbButtons; }},
      {"the status bar", [](const TfrmMain& w) { return w.stbEditor; }}};
  for (const auto& [name, target] : targets) {
    SCOPED_TRACE(name);
    const auto w = Shown();
    ASSERT_TRUE(DragAndDrop(*w, target(*w), *Files({first})));
    ASSERT_TRUE(Opened(*w, first));
    EXPECT_EQ(w->windowTitle(), Caption(first));
    EXPECT_EQ(w->editEditor->lines(), QList<QByteArray>{"return 1;"});
    EXPECT_FALSE(w->Modified());
    // Colouring follows the file's name, as after Openen.
    EXPECT_NE(w->MooAids(), nullptr);
    EXPECT_TRUE(w->stbEditor->currentMessage().isEmpty());
  }
}

TEST_F(MainDrop, UnsavedChangesAreAskedAboutFirst) {
  struct Case {
    const char* name;
    QMessageBox::StandardButton answer;
    bool opened;
    QByteArray savedFirst;
  };
  const QList<Case> cases = {
      {"cancel keeps the document", QMessageBox::Cancel, false, "return 1;\n"},
      {"no drops the changes", QMessageBox::No, true, "return 1;\n"},
      {"yes saves, then opens", QMessageBox::Yes, true, "xreturn 1;\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Spit(first, "return 1;\n");
    const auto w = Shown(first);
    QTest::keyClicks(w->editEditor->view(), "x");
    ASSERT_TRUE(w->Modified());
    auto seen = std::make_shared<TSeenBox>();
    AnswerNextBox(seen, c.answer);
    ASSERT_TRUE(DragAndDrop(*w, Editor(*w), *Files({second})));
    // The question comes once the drop has returned; the answer is given within it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen->Shown; }, 5000));
    EXPECT_EQ(seen->Title, QStringLiteral("Wijzigingen opslaan"));
    EXPECT_EQ(seen->Text, QStringLiteral("Wil je de wijzigingen opslaan in ") + first);
    EXPECT_EQ(w->FileName(), c.opened ? second : first);
    EXPECT_EQ(w->windowTitle(), c.opened ? Caption(second) : Caption(first) + '*');
    EXPECT_EQ(w->editEditor->lines(), QList<QByteArray>{c.opened ? "return 2;" : "xreturn 1;"});
    EXPECT_EQ(w->Modified(), !c.opened);
    QFile saved(first);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), c.savedFirst);
    // The dropped text file is no MOO code.
    EXPECT_EQ(w->MooAids() != nullptr, !c.opened);
  }
}

TEST_F(MainDrop, OfSeveralFilesTheFirstOpensAndTheStatusBarCountsTheOthers) {
  struct Case {
    const char* name;
    QStringList dropped;
    QString opened;
    QString told;
  };
  const QList<Case> cases = {
      {"two files",
       {first, second},
       first,
       QStringLiteral("Alleen first.moo geopend; 1 ander bestand niet geopend")},
      {"three files",
       {second, first, third},
       second,
       QStringLiteral("Alleen second.txt geopend; 2 andere bestanden niet geopend")},
      // A folder is no document: it is neither opened nor counted.
      {"a folder first",
       {dir.path(), third, first},
       third,
       QStringLiteral("Alleen third.moo geopend; 1 ander bestand niet geopend")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto w = Shown();
    ASSERT_TRUE(DragAndDrop(*w, Editor(*w), *Files(c.dropped)));
    ASSERT_TRUE(Opened(*w, c.opened));
    EXPECT_EQ(w->windowTitle(), Caption(c.opened));
    EXPECT_EQ(w->stbEditor->currentMessage(), c.told);
  }
}

TEST_F(MainDrop, WhatIsNoFileIsLeftToTheWidgetUnderIt) {
  const auto w = Shown(first);
  // A text goes into the editor where it is dropped, as it always has; one that reads as
  // a file's address is text all the same.
  const QString address = QUrl::fromLocalFile(second).toString();
  for (const QString& text : {QStringLiteral("xyz"), address}) {
    SCOPED_TRACE(text.toStdString());
    ASSERT_TRUE(DragAndDrop(*w, Editor(*w), *Text(text)));
    EXPECT_TRUE(w->editEditor->text("\n").contains(text.toUtf8()));
    EXPECT_EQ(w->FileName(), first);
    EXPECT_EQ(w->windowTitle(), Caption(first) + '*');
  }
  // Outside the editor nothing takes a text, a folder, or a file that is gone.
  const QString gone = dir.filePath(QStringLiteral("gone.moo"));
  EXPECT_FALSE(DragAndDrop(*w, w->tlbButtons, *Text(QStringLiteral("xyz"))));
  EXPECT_FALSE(DragAndDrop(*w, w->tlbButtons, *Files({dir.path()})));
  EXPECT_FALSE(DragAndDrop(*w, w->stbEditor, *Files({gone})));
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir state;
  qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
  qputenv("LOCALAPPDATA", QDir::toNativeSeparators(state.path()).toLocal8Bit());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
