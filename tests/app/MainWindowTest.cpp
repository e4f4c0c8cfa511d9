// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

#include "ButtonImages.h"
#include "Main.h"
#include "ValidatorClient.h"
#include "RecoverySession.h"
#include "RecoveryStore.h"
#include "ModalAnswer.h"
#include "MooEditAids.h"
#include "SynEdit.h"
#include "SynEditView.h"
#include "ZoekenVervangen.h"

namespace {

// Opened without the Text flag, so line ends come back byte for byte and the tests can tell "\n"
// from "\r\n". A file that cannot be opened gives empty bytes and no failure here; the comparison
// with the expected content is what fails then.
QByteArray Slurp(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// Truncating lets the rounds of a table test put the same file back to its starting content.
// Folders are not created, so a name such as "gone/c.moo" needs a mkpath first. The file is
// closed, and its bytes handed over, when `f` goes out of scope, before a window reads it.
void Spit(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
}

// Types text into the editor as the user would.
void Type(TfrmMain& w, const char* text) { QTest::keyClicks(w.editEditor->view(), text); }

// Fills the next file dialog with `path` and accepts it, or cancels it for "".
void AnswerFileDialog(const QString& path) {
  // To be called before the step that opens the dialog, since that step does not return until the
  // dialog is answered. The handler runs after this function has returned, which is why `path` is
  // captured by value.
  AnswerNextModal([path](QWidget* w) {
    // Another modal window, such as an unexpected question, gives null here and fails the test.
    // The ASSERT leaves this handler only; the test itself goes on.
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    if (path.isEmpty()) {
      dialog->reject();
      return;
    }
    // The name box ignores selectFile() while it has the focus: type into it instead.
    dialog->setDirectory(QFileInfo(path).absolutePath());
    // The object name of the line edit inside Qt's own file dialog. A dialog drawn by the platform
    // has no such child, and the next check would fail.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QFileInfo(path).fileName());
    // QFileDialog declares accept() protected while QDialog has it public, hence the cast. The
    // call is virtual, so the file dialog's own handling of the typed name still runs.
    static_cast<QDialog*>(dialog)->accept();
  });
}

// Each test gets a fixture, and with it a temporary folder, of its own. Windows made in a test
// body are destroyed before the fixture, so the folder is removed after the windows that used it.
class MainWindow : public ::testing::Test {
protected:
  // Gives a path with Qt's forward slashes, whether or not the file exists. Captions show native
  // separators, so tests convert the path before comparing it with a title.
  QString Path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

}  // namespace

// The pictures are drawn when first shown, and only at the sizes asked for so far; what
// any size, screen density or state shows must be what the picture drawn at once shows.
TEST(ButtonImages, DrawnWhenShownLookAsDrawnAtOnce) {
  // The picture drawn at once is the reference for one index; the deferred one is made anew for
  // every combination. That is 5 sizes by 2 scales by 3 modes, so 30 fresh pictures for each
  // index.
  for (int index = 0; index < ButtonImageCount; ++index) {
    const QIcon now = ButtonImage(index, false);
    // A fresh picture for each request, so that no smaller request draws sizes first.
    for (const int size : {16, 12, 20, 32, 48}) {
      // The scale asks for a denser picture: 16 at 2.0 may be up to 32 device pixels wide, which
      // must match the reference just as 32 at 1.0 must.
      for (const qreal scale : {1.0, 2.0}) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
          const QIcon later = ButtonImage(index, true);
          const QImage expected = now.pixmap(QSize(size, size), scale, mode).toImage();
          EXPECT_EQ(later.pixmap(QSize(size, size), scale, mode).toImage(), expected)
              << "picture " << index << ", " << size << " px at " << scale << "x, mode " << mode;
        }
      }
    }
    // One picture asked for a small size, then a larger one.
    const QIcon later = ButtonImage(index, true);
    (void)later.pixmap(QSize(16, 16), 1.0);
    // 24 is not among the sizes of the loop above. The request for 16 has gone before it on the
    // same picture, so this shows that having drawn a small size does not stop a larger one from
    // being drawn as it should, nor change the sizes the icon offers.
    EXPECT_EQ(later.pixmap(QSize(24, 24), 1.0).toImage(), now.pixmap(QSize(24, 24), 1.0).toImage());
    EXPECT_EQ(later.availableSizes(), now.availableSizes());
  }
}

// A path with a blank that was not quoted arrives as several arguments. The window puts them
// together again with a blank: ".../My" and "Verbs/x.moo" give ".../My Verbs/x.moo". When the
// result is no existing file, or is a folder, the window starts untitled and unmodified, without
// an error box.
TEST_F(MainWindow, StartupJoinsArgumentsAndOpensOnlyExistingFiles) {
  QDir(dir.path()).mkpath(QStringLiteral("My Verbs"));
  Spit(Path(QStringLiteral("My Verbs/x.moo")), "return 1;\n");
  struct Case {
    const char* name;
    QStringList args;
    QString caption;
  };
  const QString joined = Path(QStringLiteral("My Verbs/x.moo"));
  const QList<Case> cases = {
      {"no arguments", {}, QStringLiteral("Tolmar Editor - Naamloos")},
      {"path split at its blank",
       {Path(QStringLiteral("My")), QStringLiteral("Verbs/x.moo")},
       QStringLiteral("Tolmar Editor - ") + QDir::toNativeSeparators(joined)},
      {"missing file",
       {Path(QStringLiteral("nothing.moo"))},
       QStringLiteral("Tolmar Editor - Naamloos")},
      {"a folder", {dir.path()}, QStringLiteral("Tolmar Editor - Naamloos")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TfrmMain w(c.args);
    EXPECT_EQ(w.windowTitle(), c.caption);
    EXPECT_FALSE(w.Modified());
  }
  // The table compares titles; this window shows that the content was read too, and that
  // FileName() keeps the joined path with forward slashes while the caption has native separators.
  TfrmMain w({Path(QStringLiteral("My")), QStringLiteral("Verbs/x.moo")});
  EXPECT_EQ(w.editEditor->lines(), QList<QByteArray>{"return 1;"});
  EXPECT_EQ(w.FileName(), joined);
}

TEST_F(MainWindow, UnreadableStartupFileShowsErrorAndOpensUntitled) {
#ifdef _WIN32
  // A file that exists but cannot be read: another program holds it without sharing.
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("locked.moo"));
  // The temporary QFile creates an empty file and closes it again at the end of the statement. It
  // has to be closed by then, or the open without sharing below would be refused.
  QFile(path).open(QIODevice::WriteOnly);
  // A share mode of 0 makes every later open of the file fail while this handle lives, though the
  // file can still be seen to exist. The window therefore tries to read it instead of passing over
  // it as missing.
  const HANDLE holder =
      CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                  GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
#else
  // A file that exists but cannot be read: the kernel refuses reads of this one.
  const QString path = QStringLiteral("/proc/self/mem");
#endif
  // The window reads its file while it is being constructed, so the answer must be waiting before
  // `w` exists. The record is shared with the handler, which fills it in when the box appears.
  auto seen = std::make_shared<TSeenBox>();
  AnswerNextBox(seen, QMessageBox::Ok);
  TfrmMain w({path});
  EXPECT_TRUE(seen->Shown);
  EXPECT_EQ(seen->Title, QStringLiteral("Tolmar Editor"));
  EXPECT_EQ(seen->Icon, QMessageBox::Critical);
  // The reason in the middle of the message differs between the platforms, so just the beginning
  // with the path and the full stop at the end are compared.
  EXPECT_TRUE(seen->Text.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)));
  EXPECT_TRUE(seen->Text.endsWith(QLatin1Char('.')));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Tolmar Editor - Naamloos"));
  EXPECT_TRUE(w.FileName().isEmpty());
#ifdef _WIN32
  // Released before `folder` goes out of scope, because Windows does not delete a file that is
  // held open without delete sharing.
  CloseHandle(holder);
#endif
}

// Only the exact, lower-case ending ".moo" of the file's own name switches colouring on. The names
// differ in their first letter as well, so that no two of them meet on a disk that ignores case.
TEST_F(MainWindow, ColouringFollowsTheExactMooExtension) {
  struct Case {
    const char* name;
    QString file;
    bool coloured;
  };
  const QList<Case> cases = {
      {"lower-case .moo", QStringLiteral("a.moo"), true},
      {"upper-case .MOO", QStringLiteral("b.MOO"), false},
      {"mixed .Moo", QStringLiteral("c.Moo"), false},
      {"text file", QStringLiteral("d.txt"), false},
      {"dot in folder only", QStringLiteral("e.moo.d/verb"), false},
  };
  // Spit creates no folders, so the one for "e.moo.d/verb" must be there first.
  QDir(dir.path()).mkpath(QStringLiteral("e.moo.d"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Spit(Path(c.file), "x\n");
    TfrmMain w({Path(c.file)});
    EXPECT_EQ(w.editEditor->highlighter() != nullptr, c.coloured);
    EXPECT_EQ(w.mnuHighlight->isChecked(), c.coloured);
    // The MOO aids' fold margin comes with the colouring.
    EXPECT_EQ(w.MooAids() != nullptr, c.coloured);
    // The aids exist for coloured documents and are null otherwise, so the margin can be asked for
    // only under this test. A width above 0 means that the margin is shown.
    if (w.MooAids()) {
      EXPECT_GT(w.editEditor->view()->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN,
                                                    w.MooAids()->foldMargin()),
                0);
    }
    EXPECT_EQ(w.editEditor->editorFont().family(),
              c.coloured ? QStringLiteral("Courier New") : QStringLiteral("Courier"));
    EXPECT_EQ(w.editEditor->editorFont().pointSize(), 10);
  }
}

// Follows the asterisk through a document's life: absent after loading, there from the first edit,
// not doubled by the second, gone after saving.
TEST_F(MainWindow, CaptionFollowsEditsAndSaves) {
  const QString path = Path(QStringLiteral("v.moo"));
  Spit(path, "a\nb");
  TfrmMain w({path});
  w.show();
  const QString clean = QStringLiteral("Tolmar Editor - ") + QDir::toNativeSeparators(path);
  EXPECT_EQ(w.windowTitle(), clean);
  Type(w, "x");
  EXPECT_EQ(w.windowTitle(), clean + QLatin1Char('*'));
  Type(w, "y");
  EXPECT_EQ(w.windowTitle(), clean + QLatin1Char('*'));
  EXPECT_TRUE(w.cmdSaveClick());
  EXPECT_EQ(w.windowTitle(), clean);
  // The file was read without a line break after "b"; the save adds one.
  EXPECT_EQ(Slurp(path), "xya\nb\n");
  // Undo after a save leads away from the saved text, so the document counts as modified again
  // even though the step goes back towards the content first read.
  QTest::keyClick(w.editEditor->view(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w.windowTitle(), clean + QLatin1Char('*'));
}

// A cancelled dialog must leave the name and the modified state as they were. A completed one
// gives the document its new name, and with ".txt" the colouring and its font go.
TEST_F(MainWindow, SaveAsToTextSwitchesColouringOffAndCancelChangesNothing) {
  const QString path = Path(QStringLiteral("v.moo"));
  Spit(path, "x\n");
  TfrmMain w({path});
  w.show();
  Type(w, "a");

  // The empty path makes the helper reject the dialog instead of filling it in.
  AnswerFileDialog(QString());
  EXPECT_FALSE(w.cmdSaveAsClick());
  EXPECT_EQ(w.FileName(), path);
  EXPECT_TRUE(w.Modified());

  const QString txt = Path(QStringLiteral("y.txt"));
  AnswerFileDialog(txt);
  EXPECT_TRUE(w.cmdSaveAsClick());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Tolmar Editor - ") + QDir::toNativeSeparators(txt));
  EXPECT_EQ(w.editEditor->highlighter(), nullptr);
  EXPECT_EQ(w.editEditor->editorFont().family(), QStringLiteral("Courier"));
  // The new file keeps the break style of the file that was read.
  EXPECT_EQ(Slurp(txt), "ax\n");
}

TEST_F(MainWindow, SaveAsAddsTheDefaultExtension) {
  TfrmMain w({});
  w.show();
  Type(w, "a");
  AnswerFileDialog(Path(QStringLiteral("named")));
  // An untitled document has no file to save to, so the plain Save opens the Save As dialog, which
  // the queued answer fills in. "named" becomes "named.moo".
  EXPECT_TRUE(w.cmdSaveClick());
  EXPECT_EQ(w.FileName(), Path(QStringLiteral("named.moo")));
  // A document that was never read from a file is saved with "\r\n", and its last line gets a
  // break too. Compare the tests that start from an "\n" file, which keep "\n".
  EXPECT_EQ(Slurp(Path(QStringLiteral("named.moo"))), "a\r\n");
}

TEST_F(MainWindow, NewAsksOnlyWhenModified) {
  const QString path = Path(QStringLiteral("v.moo"));
  Spit(path, "line\n");

  {
    SCOPED_TRACE("clean document: no question");
    TfrmMain w({path});
    // A question would block here and time the test out.
    w.cmdNieuwClick();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tolmar Editor - Naamloos"));
    // An emptied document has no lines at all, not one empty line.
    EXPECT_EQ(w.editEditor->lineCount(), 0);
  }

  struct Case {
    const char* name;
    QMessageBox::StandardButton answer;
    bool emptied;
  };
  const QList<Case> cases = {
      {"cancel keeps everything", QMessageBox::Cancel, false},
      {"no discards the changes", QMessageBox::No, true},
      {"yes saves first", QMessageBox::Yes, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written again in each round, because the round answered with Yes leaves "zline" in the file.
    Spit(path, "line\n");
    TfrmMain w({path});
    w.show();
    Type(w, "z");
    auto seen = std::make_shared<TSeenBox>();
    // Queued before the command, which does not return until its question has been answered.
    AnswerNextBox(seen, c.answer);
    w.cmdNieuwClick();
    ASSERT_TRUE(seen->Shown);
    EXPECT_EQ(seen->Title, QStringLiteral("Wijzigingen opslaan"));
    EXPECT_EQ(seen->Text, QStringLiteral("Wil je de wijzigingen opslaan in ") + path);
    EXPECT_EQ(seen->Icon, QMessageBox::Question);
    EXPECT_EQ(seen->DefaultButton, QMessageBox::Yes);
    EXPECT_EQ(seen->Buttons.size(), 3);
    if (c.emptied) {
      EXPECT_EQ(w.windowTitle(), QStringLiteral("Tolmar Editor - Naamloos"));
      EXPECT_EQ(w.editEditor->lineCount(), 0);
      EXPECT_FALSE(w.Modified());
    } else {
      EXPECT_EQ(w.windowTitle(),
                QStringLiteral("Tolmar Editor - ") + QDir::toNativeSeparators(path) + '*');
      EXPECT_EQ(w.editEditor->lines(), QList<QByteArray>{"zline"});
    }
    // Yes saves the edited text before the document is emptied. After No or Cancel the file on
    // disk still holds what Spit wrote.
    EXPECT_EQ(Slurp(path), c.answer == QMessageBox::Yes ? "zline\n" : "line\n");
  }
}

// Yes on an untitled document leads from the question to the Save As dialog. Cancelling there
// counts as cancelling the whole command: the text must not be emptied, for it was saved nowhere.
TEST_F(MainWindow, NewOnUntitledAnsweredYesThenCancelledSaveChangesNothing) {
  TfrmMain w({});
  w.show();
  Type(w, "abc");
  auto seen = std::make_shared<TSeenBox>();
  // After the question comes the save dialog, which is cancelled.
  AnswerNextBox(seen, QMessageBox::Yes, [] { AnswerFileDialog(QString()); });
  w.cmdNieuwClick();
  // There is no file name to add, so the question ends right after "in " with its blank.
  EXPECT_EQ(seen->Text, QStringLiteral("Wil je de wijzigingen opslaan in "));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Tolmar Editor - Naamloos*"));
  EXPECT_EQ(w.editEditor->lines(), QList<QByteArray>{"abc"});
}

// New empties the text but not the break style: the "\n" taken from lf.moo is used for the next
// file as well. A window that had read no file would write "\r\n" here.
TEST_F(MainWindow, NewKeepsTheBreakStyleForTheNextSave) {
  const QString path = Path(QStringLiteral("lf.moo"));
  Spit(path, "a\nb\n");
  TfrmMain w({path});
  w.show();
  w.cmdNieuwClick();
  Type(w, "q");
  QTest::keyClick(w.editEditor->view(), Qt::Key_Return);
  Type(w, "r");
  const QString out = Path(QStringLiteral("new.moo"));
  AnswerFileDialog(out);
  EXPECT_TRUE(w.cmdSaveAsClick());
  EXPECT_EQ(Slurp(out), "q\nr\n");
}

// The question about the old document comes before the dialog that chooses the new one. Cancel
// ends the command at once; No and Yes go on to the dialog, Yes after writing "x1" to the first
// file.
TEST_F(MainWindow, OpenAsksAboutUnsavedChangesFirst) {
  const QString first = Path(QStringLiteral("one.moo"));
  const QString second = Path(QStringLiteral("two.txt"));
  struct Case {
    const char* name;
    QMessageBox::StandardButton answer;
    bool opened;
    QByteArray firstAfter;
  };
  const QList<Case> cases = {
      {"cancel stops before the dialog", QMessageBox::Cancel, false, "1\n"},
      {"no drops the changes", QMessageBox::No, true, "1\n"},
      {"yes saves, then opens", QMessageBox::Yes, true, "x1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Spit(first, "1\n");
    Spit(second, "2\n");
    TfrmMain w({first});
    w.show();
    Type(w, "x");
    auto seen = std::make_shared<TSeenBox>();
    // A cancelled question opens no dialog; otherwise the open dialog follows.
    AnswerNextBox(seen, c.answer, [&] {
      // Queued from within the question's answer, so that the two modal windows are answered in
      // their order. For Cancel nothing is queued, as the answer would be left waiting for a
      // dialog that does not come. Capturing by reference works since this runs inside
      // cmdOpenenClick, while the round still lasts.
      if (c.opened) AnswerFileDialog(second);
    });
    w.cmdOpenenClick();
    ASSERT_TRUE(seen->Shown);
    EXPECT_EQ(seen->Title, QStringLiteral("Wijzigingen opslaan"));
    EXPECT_EQ(seen->Text, QStringLiteral("Wil je de wijzigingen opslaan in ") + first);
    EXPECT_EQ(seen->DefaultButton, QMessageBox::Yes);
    EXPECT_EQ(w.FileName(), c.opened ? second : first);
    EXPECT_EQ(w.Modified(), !c.opened);
    EXPECT_EQ(w.editEditor->lines(), QList<QByteArray>{c.opened ? "2" : "x1"});
    EXPECT_EQ(Slurp(first), c.firstAfter);
  }
}

TEST_F(MainWindow, OpenOnACleanDocumentAsksNothing) {
  const QString first = Path(QStringLiteral("one.moo"));
  const QString second = Path(QStringLiteral("two.moo"));
  Spit(first, "1\n");
  Spit(second, "2\n");
  TfrmMain w({first});
  w.show();
  // A question here would take the answer meant for the dialog and fail the test.
  AnswerFileDialog(second);
  w.cmdOpenenClick();
  EXPECT_EQ(w.FileName(), second);
}

// Yes and No both close the window, Yes after saving; Cancel refuses the close and keeps text,
// title and modified state.
TEST_F(MainWindow, ClosingAsksAboutUnsavedChanges) {
  const QString path = Path(QStringLiteral("c.moo"));
  struct Case {
    const char* name;
    QMessageBox::StandardButton answer;
    bool closes;
    QByteArray saved;
  };
  const QList<Case> cases = {
      {"yes saves and closes", QMessageBox::Yes, true, "xline\n"},
      {"no closes without saving", QMessageBox::No, true, "line\n"},
      {"cancel keeps the window", QMessageBox::Cancel, false, "line\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Spit(path, "line\n");
    TfrmMain w({path});
    w.show();
    Type(w, "x");
    auto seen = std::make_shared<TSeenBox>();
    AnswerNextBox(seen, c.answer);
    // "Afsluiten" closes the window as the close box does.
    w.mnuAfsluiten->trigger();
    ASSERT_TRUE(seen->Shown);
    EXPECT_EQ(seen->Title, QStringLiteral("Wijzigingen opslaan"));
    EXPECT_EQ(seen->Text, QStringLiteral("Wil je de wijzigingen opslaan in ") + path);
    EXPECT_EQ(seen->Icon, QMessageBox::Question);
    EXPECT_EQ(seen->DefaultButton, QMessageBox::Yes);
    EXPECT_EQ(seen->Buttons.size(), 3);
    // Closing hides the window but does not destroy it, as it lives on the test's stack. It can
    // therefore still be asked after a close.
    EXPECT_EQ(w.isVisible(), !c.closes);
    EXPECT_EQ(Slurp(path), c.saved);
    if (!c.closes) {
      EXPECT_EQ(w.windowTitle(),
                QStringLiteral("Tolmar Editor - ") + QDir::toNativeSeparators(path) + '*');
    }
  }
}

TEST_F(MainWindow, ClosingACleanDocumentAsksNothing) {
  const QString path = Path(QStringLiteral("c.moo"));
  Spit(path, "line\n");
  TfrmMain w({path});
  w.show();
  // A question would block here and time the test out.
  EXPECT_TRUE(w.close());
}

TEST_F(MainWindow, ClosingUntitledWithCancelledSaveAsKeepsTheText) {
  TfrmMain w({});
  w.show();
  Type(w, "abc");
  auto seen = std::make_shared<TSeenBox>();
  AnswerNextBox(seen, QMessageBox::Yes, [] { AnswerFileDialog(QString()); });
  // close() returns false when the window refuses the close event. The refusal comes from the
  // cancelled dialog, two steps after the Yes that would otherwise have let the window go.
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(seen->Shown);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Tolmar Editor - Naamloos*"));
  EXPECT_EQ(w.editEditor->lines(), QList<QByteArray>{"abc"});
}

TEST_F(MainWindow, ClosingWithAFailedSaveKeepsTheWindow) {
  // The file's folder is gone, so the save after "Yes" fails.
  QDir(dir.path()).mkpath(QStringLiteral("gone"));
  const QString path = Path(QStringLiteral("gone/c.moo"));
  Spit(path, "line\n");
  TfrmMain w({path});
  w.show();
  Type(w, "x");
  // Removed after the window has read the file, so the document still has its name but the save
  // has nowhere to write.
  QDir(Path(QStringLiteral("gone"))).removeRecursively();
  auto question = std::make_shared<TSeenBox>();
  auto error = std::make_shared<TSeenBox>();
  // Two boxes come one after the other: the question, then the error of the save it led to. The
  // answer to the second is queued when the first is answered.
  AnswerNextBox(question, QMessageBox::Yes, [error] { AnswerNextBox(error, QMessageBox::Ok); });
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(error->Shown);
  EXPECT_EQ(error->Title, QStringLiteral("Tolmar Editor"));
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.Modified());
}

TEST_F(MainWindow, FailedSaveKeepsModifiedAndShowsTheError) {
  TfrmMain w({});
  w.show();
  Type(w, "x");
  const QString folder = dir.path();
  auto seen = std::make_shared<TSeenBox>();
  // Not AnswerFileDialog, because an error box follows this dialog and its answer has to be queued
  // from inside this handler. The parameter `w` is the dialog here and hides the window of the
  // same name.
  AnswerNextModal([this, seen](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(Path(QStringLiteral("missing/v.moo")));
    // Must come before accept(): the save starts once the dialog is done, and its error box would
    // then find no answer waiting.
    AnswerNextBox(seen, QMessageBox::Ok);
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_FALSE(w.cmdSaveAsClick());
  EXPECT_TRUE(seen->Shown);
  EXPECT_EQ(seen->Title, QStringLiteral("Tolmar Editor"));
  EXPECT_TRUE(seen->Text.startsWith(QStringLiteral("Cannot create file \"")));
  EXPECT_TRUE(w.Modified());
  EXPECT_TRUE(w.windowTitle().endsWith(QLatin1Char('*')));
}

// The menu item overrules the file name for the time being. A save decides by the name again, so
// t.txt loses its colours even though nothing in the text was changed.
TEST_F(MainWindow, CodeHighlightTogglesUntilTheNextSave) {
  const QString path = Path(QStringLiteral("t.txt"));
  Spit(path, "x\n");
  TfrmMain w({path});
  w.mnuHighlight->trigger();
  EXPECT_NE(w.editEditor->highlighter(), nullptr);
  EXPECT_EQ(w.editEditor->editorFont().family(), QStringLiteral("Courier New"));
  EXPECT_TRUE(w.cmdSaveClick());
  EXPECT_EQ(w.editEditor->highlighter(), nullptr);
  EXPECT_FALSE(w.mnuHighlight->isChecked());
}

TEST_F(MainWindow, StatusBarShowsTheCaret) {
  const QString path = Path(QStringLiteral("s.moo"));
  Spit(path, "abc\nde\n");
  TfrmMain w({path});
  // The text the panel starts with; the caret's place replaces it once the window is shown and the
  // editor has the focus.
  EXPECT_EQ(w.stbEditorPanel->text(), QStringLiteral("Char/Line: 0/0"));
  w.show();
  // Focus takes effect in the active window only, so the window is activated first. The short wait
  // lets the events that follow from it be handled before the panel is read.
  QApplication::setActiveWindow(&w);
  w.editEditor->setFocus();
  QTest::qWait(20);
  EXPECT_EQ(w.stbEditorPanel->text(), QStringLiteral("Regel/Karakter: 1/1"));
  QTest::keyClick(w.editEditor->view(), Qt::Key_Down);
  EXPECT_EQ(w.stbEditorPanel->text(), QStringLiteral("Regel/Karakter: 2/1"));
  // Beyond the end of a line the column counts on.
  QTest::keyClick(w.editEditor->view(), Qt::Key_Up);
  // Nine steps to the right from column 1 give column 10, although "abc" ends at column 3: the
  // caret may stand beyond the end of a line.
  for (int i = 0; i < 9; ++i) QTest::keyClick(w.editEditor->view(), Qt::Key_Right);
  EXPECT_EQ(w.stbEditorPanel->text(), QStringLiteral("Regel/Karakter: 1/10"));
  // A mouse click refreshes it too.
  w.editEditor->setCaretXY({2, 2});
  // Which line and column lie under this point depends on the font, so only the form of the text
  // is checked.
  QTest::mouseClick(w.editEditor->view()->viewport(), Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_TRUE(w.stbEditorPanel->text().startsWith(QStringLiteral("Regel/Karakter: ")));
}

// The key is sent to the editor's view, which has a meaning of its own for it. The document is
// modified first so that New has to ask its question, which proves that it ran. After Cancel the
// single line "xabc" shows that no line was inserted.
TEST_F(MainWindow, CtrlNRunsNewInsteadOfInsertingALine) {
  const QString path = Path(QStringLiteral("n.moo"));
  Spit(path, "abc\n");
  TfrmMain w({path});
  w.show();
  QApplication::setActiveWindow(&w);
  w.editEditor->setFocus();
  Type(w, "x");
  auto seen = std::make_shared<TSeenBox>();
  AnswerNextBox(seen, QMessageBox::Cancel);
  QTest::keyClick(w.editEditor->view(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(seen->Shown);
  EXPECT_EQ(seen->Title, QStringLiteral("Wijzigingen opslaan"));
  EXPECT_EQ(w.editEditor->lines(), QList<QByteArray>{"xabc"});
}

// F10, and Alt pressed and let go alone, take the keyboard to the menu bar on "Bestand"
// (the editor control takes every other key); the arrows move through it and Escape goes
// back to the text. Alt with a key stays the editor's.
TEST_F(MainWindow, MenuBarFromTheKeyboard) {
  TfrmMain w({});
  w.show();
  QApplication::setActiveWindow(&w);
  QWidget* view = w.editEditor->view();
  // The keys go to whichever widget has the focus when the way is tried, as real keys would, and
  // not to a widget fixed beforehand.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"F10", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10); }},
      // As X11 and Windows report it: the press before Alt is down, the release after.
      {"Alt alone",
       [&] {
         QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt);
         QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
       }},
  };
  for (const auto& [name, open] : ways) {
    SCOPED_TRACE(name);
    view->setFocus();
    // Without the focus in the text at the start, finding it there after Escape would prove
    // nothing in this round.
    ASSERT_TRUE(view->hasFocus());
    open();
    EXPECT_TRUE(w.mnuMainMenu->hasFocus());
    EXPECT_EQ(w.mnuMainMenu->activeAction(), w.mnuBestand->menuAction());
    QTest::keyClick(w.mnuMainMenu, Qt::Key_Right);
    EXPECT_EQ(w.mnuMainMenu->activeAction(), w.mnuBewerken->menuAction());
    QTest::keyClick(w.mnuMainMenu, Qt::Key_Escape);
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(w.mnuMainMenu->activeAction(), nullptr);
  }
  // Alt+Backspace is the editor's undo, as before; the menu bar stays out of it.
  const QList<QByteArray> before = w.editEditor->lines();
  // Both letters were typed in one go and are taken back by one undo, so the lines must equal
  // `before` again. The release of Alt afterwards must not open the menu bar, because another key
  // was pressed while it was down.
  Type(w, "ab");
  QTest::keyPress(view, Qt::Key_Alt);
  QTest::keyClick(view, Qt::Key_Backspace, Qt::AltModifier);
  QTest::keyRelease(view, Qt::Key_Alt, Qt::AltModifier);
  EXPECT_EQ(w.editEditor->lines(), before);
  EXPECT_TRUE(view->hasFocus());
}

TEST_F(MainWindow, ClipboardCommands) {
  const QString path = Path(QStringLiteral("c.moo"));
  Spit(path, "hello world\n");
  TfrmMain w({path});
  w.show();
  // With nothing selected, cutting and copying must leave the clipboard as it was and the document
  // unmodified. The text "keep" is there to show it.
  QApplication::clipboard()->setText(QStringLiteral("keep"));
  w.mnuKnippenClick();
  w.mnuKopieerenClick();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("keep"));
  EXPECT_FALSE(w.Modified());

  // Places are line and character, both counted from 1, and the end of a selection lies just after
  // its last character. From {1, 1} to {1, 6} is therefore "hello", characters 1 to 5.
  w.editEditor->setCaretXY({1, 1});
  w.editEditor->setSelectionEnd({1, 6});
  w.mnuKnippenClick();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello"));
  EXPECT_TRUE(w.windowTitle().endsWith(QLatin1Char('*')));
  EXPECT_EQ(w.editEditor->lines(), QList<QByteArray>{" world"});
  // The line left over, " world", has 6 characters, so 7 is the place just after its end.
  w.editEditor->setCaretXY({1, 7});
  w.mnuPlakkenClick();
  EXPECT_EQ(w.editEditor->lines(), QList<QByteArray>{" worldhello"});
}

TEST_F(MainWindow, RightClickOpensThePopupMenu) {
  TfrmMain w({});
  w.show();
  QWidget* shown = nullptr;
  // The menu keeps sendEvent from returning while it is open, so the timer must be started
  // beforehand. It notes which popup is showing and closes it, which lets the test go on.
  QTimer::singleShot(50, [&shown] {
    shown = QApplication::activePopupWidget();
    if (shown) shown->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 50),
                          w.editEditor->view()->mapToGlobal(QPoint(50, 50)));
  QApplication::sendEvent(w.editEditor->view()->viewport(), &event);
  EXPECT_EQ(shown, w.pumClient);
}

TEST_F(MainWindow, MenusAndToolBarAsDesigned) {
  TfrmMain w({});
  QStringList toolbar;
  // Separators are listed as "|", so the grouping of the buttons is compared along with their
  // order.
  for (QAction* a : w.tlbButtons->actions()) {
    toolbar << (a->isSeparator() ? QStringLiteral("|") : a->toolTip());
  }
  // No library lies beside the tests: the grey check button says so instead of its name.
  EXPECT_EQ(toolbar,
            (QStringList{"Nieuw", "Openen", "|", "Opslaan", "Opslaan Als..", "|",
                         "Zoeken/ Vervangen", "|", "Afdrukken", "|",
                         QStringLiteral("Geen controlebibliotheek: %1 niet gevonden "
                                        "naast het programma")
                             .arg(QFileInfo(TValidatorClient::DefaultLibraryPath()).fileName())}));
  EXPECT_EQ(w.cmdCheckSyntax->text(), QStringLiteral("Controleer Syntax"));
  QStringList popup;
  for (QAction* a : w.pumClient->actions()) popup << a->text();
  EXPECT_EQ(popup, (QStringList{"K&nippen", "&Kopieëren", "&Plakken"}));
  QStringList bestand;
  // Each item is noted as its text, "|" and its shortcut. One without a shortcut ends in a bare
  // "|", as "Afsluiten|" does. An "&" marks the access key and is compared as part of the text.
  for (QAction* a : w.mnuBestand->actions()) {
    bestand << (a->isSeparator() ? QStringLiteral("-")
                                 : a->text() + QLatin1Char('|') + a->shortcut().toString());
  }
  EXPECT_EQ(bestand, (QStringList{"Nieuw|Ctrl+N", "Openen|Ctrl+O", "-", "Opslaan|Ctrl+S",
                                  "Opslaan Als...|", "-", "Afdrukken|Ctrl+P", "-", "Afsluiten|"}));
  QStringList bewerken;
  for (QAction* a : w.mnuBewerken->actions()) {
    bewerken << (a->isSeparator() ? QStringLiteral("-")
                                  : a->text() + QLatin1Char('|') + a->shortcut().toString());
  }
  EXPECT_EQ(bewerken, (QStringList{"Knippen|Ctrl+X", "&Kopieëren|Ctrl+C", "Plakken|Ctrl+V", "-",
                                   "Zoeken|Ctrl+F", "Ga naar regel...|Ctrl+G", "-",
                                   "Code Highlight|Ctrl+H", "Code opmaken|Ctrl+Shift+F"}));
  // Without a validator library beside the test the check stays greyed out.
  EXPECT_FALSE(w.cmdCheckSyntax->isEnabled());
}

TEST_F(MainWindow, WindowFontIsAnElevenPixelSansSerif) {
  TfrmMain w({});
  // QFontInfo tells the font actually in use, whereas QFont gives the family that was asked for.
  // The test needs both: they must agree, or a substitute is being shown under another name.
  const QFontInfo used(w.font());
  EXPECT_EQ(used.pixelSize(), 11);
  // "MS Sans Serif" where it is installed, else the face the platform's sans serif names:
  // never a face that font substitution slips in under the old name.
  QFont sans(QStringLiteral("sans-serif"));
  sans.setStyleHint(QFont::SansSerif);
  const QStringList expected = {QStringLiteral("MS Sans Serif"), QFontInfo(sans).family()};
  EXPECT_TRUE(expected.contains(used.family())) << used.family().toStdString();
  EXPECT_EQ(w.font().family(), used.family());
  // The status bar and the menu bar show it.
  EXPECT_EQ(QFontInfo(w.stbEditorPanel->font()).pixelSize(), 11);
  EXPECT_EQ(QFontInfo(w.mnuMainMenu->font()).pixelSize(), 11);
}

TEST_F(MainWindow, ColouringSwitchedOffLooksLikeAFileOpenedPlain) {
  const QByteArray text = "if (x)\n  return \"s\" + #12.name;\nendif\n";
  const QString plain = Path(QStringLiteral("plain.txt"));
  Spit(plain, text);
  // Takes a fixed area of 600 by 300 from the editor's view, so pictures of different windows can
  // be compared pixel by pixel. It also hides the caret of the window it is given.
  auto picture = [](TfrmMain& w) {
    // The caret blinks; it is left out of the comparison, and so is the scroll bar, which
    // a window may or may not show for a short text.
    w.editEditor->view()->SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE, 0L);
    return w.editEditor->view()->grab(QRect(0, 0, 600, 300)).toImage();
  };
  // The same text opened as a .txt file sets the standard for what switching the colouring off
  // must give, both in the text's look and in the margins beside it.
  TfrmMain reference({plain});
  reference.show();
  const QImage expected = picture(reference);

  struct Case {
    const char* name;
    std::function<void(TfrmMain&)> switchOff;
  };
  const QList<Case> cases = {
      {"Code Highlight unticked", [](TfrmMain& w) { w.mnuHighlight->trigger(); }},
      {"saved as a text file",
       [this](TfrmMain& w) {
         AnswerFileDialog(Path(QStringLiteral("saved.txt")));
         ASSERT_TRUE(w.cmdSaveAsClick());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString moo = Path(QStringLiteral("v.moo"));
    Spit(moo, text);
    TfrmMain w({moo});
    w.show();
    // Painted in colour once, so every line has been styled.
    ASSERT_NE(picture(w), expected);
    // The check before this showed that the coloured picture differs from the plain one. Without
    // it, equality afterwards could also mean that there had been no colours to remove.
    c.switchOff(w);
    ASSERT_EQ(w.editEditor->highlighter(), nullptr);
    EXPECT_EQ(picture(w), expected);
  }
}

// The recovery offer can open a second main window. Ctrl+F in each opens a search window of
// its own, which searches that window's text and stays when the other window closes.
TEST_F(MainWindow, EachWindowHasASearchWindowOfItsOwn) {
  // Held by a pointer so that it can be destroyed halfway through the test while the second window
  // lives on.
  auto first = std::make_unique<TfrmMain>(QStringList{});
  TfrmMain second({});
  first->show();
  second.show();
  first->editEditor->setLines({"one x"});
  second.editEditor->setLines({"two x"});
  // Triggers the menu action as Ctrl+F would and then looks among the children of that main
  // window, which finds its own search window and not the other's. A second call gives the same
  // one, as it is kept and shown again.
  const auto ctrlF = [](TfrmMain& w) {
    w.mnuZoeken->trigger();
    return w.findChild<TfrmZoekenVervangen*>();
  };
  TfrmZoekenVervangen* firstSearch = ctrlF(*first);
  TfrmZoekenVervangen* secondSearch = ctrlF(second);
  ASSERT_NE(firstSearch, nullptr);
  ASSERT_NE(secondSearch, nullptr);
  EXPECT_NE(firstSearch, secondSearch);
  EXPECT_EQ(ctrlF(*first), firstSearch);

  secondSearch->memZoeken->setPlainText(QStringLiteral("x"));
  secondSearch->memVervangen->setPlainText(QStringLiteral("y"));
  secondSearch->cmdAllesVervangenClick();
  EXPECT_EQ(second.editEditor->lines(), QList<QByteArray>{"two y"});
  EXPECT_EQ(first->editEditor->lines(), QList<QByteArray>{"one x"});

  // QPointers turn null when their object is destroyed, so they can be tested after the first
  // window has gone, where the plain pointers `firstSearch` and `secondSearch` could not.
  const QPointer<TfrmZoekenVervangen> kept = secondSearch;
  const QPointer<TfrmZoekenVervangen> gone = firstSearch;
  first.reset();
  EXPECT_TRUE(gone.isNull());
  ASSERT_FALSE(kept.isNull());
  EXPECT_TRUE(kept->isVisible());
  // Being visible is not enough: the search window left over must still find text in its own main
  // window.
  kept->memZoeken->setPlainText(QStringLiteral("two"));
  kept->cmdZoekenClick();
  EXPECT_EQ(second.editEditor->selText(), "two");
}

// A recovery copy that cannot be written leaves the unsaved text unprotected: the status
// bar says so once for each run of failed writes, and takes it back once one is written.
TEST_F(MainWindow, ARecoveryCopyThatCannotBeWrittenIsToldOnce) {
  // The state folder's place is taken by a file, so no copy can be written there.
  const QString blocked = Path(QStringLiteral("state"));
  Spit(blocked, "in the way");
  const QByteArray savedState = qgetenv("XDG_STATE_HOME");
  const QByteArray savedLocal = qgetenv("LOCALAPPDATA");
  // Both variables are set, so the same test serves the platforms that read the one or the other.
  // The recovery folder's path now leads through `blocked`, which is a file, so the folder cannot
  // be made.
  qputenv("XDG_STATE_HOME", blocked.toLocal8Bit());
  qputenv("LOCALAPPDATA", QDir::toNativeSeparators(blocked).toLocal8Bit());
  // Asked for while the changed variables are in force, so that it names the folder this window
  // will use.
  const QString folder = TRecoveryStore::DefaultFolder();
  TfrmMain w({});
  // Put back as soon as the window exists, so the other tests keep the state folder set up in
  // main. The window goes on using the place it found while it was constructed.
  qputenv("XDG_STATE_HOME", savedState);
  qputenv("LOCALAPPDATA", savedLocal);
  w.show();
  // Short delays, so that a copy falls due within the wait in typeAndWrite.
  w.Recovery()->setDelays(10, 10);
  QStringList told;
  // The signal also comes with an empty text when a message is cleared, and for other messages.
  // Keeping those with this beginning makes the size of `told` the number of times the failure was
  // announced.
  QObject::connect(w.stbEditor, &QStatusBar::messageChanged, [&told](const QString& text) {
    if (text.startsWith(QStringLiteral("Herstelkopie"))) told.append(text);
  });
  // Typed, written (or not) and the outcome seen by the window.
  const auto typeAndWrite = [&w](const char* text) {
    // The order matters: the wait lets the copy fall due, waitForDisk lets the write end, and
    // handling the events brings its outcome to the window. Reading the status bar earlier could
    // show the state before this write.
    Type(w, text);
    QTest::qWait(30);
    w.Recovery()->waitForDisk();
    QCoreApplication::processEvents();
  };

  typeAndWrite("a");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 5000));
  EXPECT_EQ(told, QStringList{QStringLiteral("Herstelkopie kon niet worden geschreven in ") +
                              QDir::toNativeSeparators(folder)});
  EXPECT_EQ(w.stbEditor->currentMessage(), told.first());
  typeAndWrite("b");
  typeAndWrite("c");
  // The writes for "b" and "c" fail as well, but they belong to the same run of failures, so the
  // notice from "a" remains the only one.
  EXPECT_EQ(told.size(), 1);

  // With the file out of the way the folder can be made. The copy for "d" then succeeds, which
  // ends the run of failures and clears the message.
  ASSERT_TRUE(QFile::remove(blocked));
  typeAndWrite("d");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !TRecoveryStore(folder).copies().isEmpty(); }, 5000));
  EXPECT_TRUE(w.stbEditor->currentMessage().isEmpty());

  // By now `blocked` is a folder with a copy in it and has to go before a file can take its name
  // again. The success in between makes this failure the first of a new run, so it is told a
  // second time.
  ASSERT_TRUE(QDir(blocked).removeRecursively());
  Spit(blocked, "in the way again");
  typeAndWrite("e");
  EXPECT_TRUE(QTest::qWaitFor([&] { return told.size() == 2; }, 5000));
  EXPECT_EQ(told.size(), 2);
}

int main(int argc, char** argv) {
  // Qt reads this variable when the QApplication is made, so it is set before that. A platform
  // chosen from outside is left as it is.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Recovery copies of the windows' unsaved text go to a folder of this run.
  QTemporaryDir state;
  // Set before any window exists, because a window looks up its recovery folder while it is
  // constructed. `state` is declared before `app` and so is removed after it.
  qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
  qputenv("LOCALAPPDATA", QDir::toNativeSeparators(state.path()).toLocal8Bit());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
