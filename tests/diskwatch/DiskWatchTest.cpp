// SPDX-License-Identifier: GPL-3.0-or-later
// Another program changes the document's file while the editor has it open: the save
// asks before overwriting, an unchanged document follows the file when the window
// becomes active, and a FIFO in the file's place is refused without blocking.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "FileStamp.h"
#include "Main.h"
#include "ModalAnswer.h"
#include "SynEdit.h"
#include "SynEditView.h"

namespace {

QByteArray Slurp(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void Spit(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
}

// The ways another program puts new content at the path.
// (std::filesystem::rename replaces an existing file on Windows too, as rename(2) does.)
void ReplaceByRename(const QString& path, const QByteArray& bytes) {
  const QString fresh = path + QStringLiteral(".new");
  Spit(fresh, bytes);
  std::error_code error;
  std::filesystem::rename(std::filesystem::path(fresh.toStdU16String()),
                          std::filesystem::path(path.toStdU16String()), error);
  ASSERT_FALSE(error) << error.message();
}

// Same file, same size: only the modification time tells (set a second later, so that
// a coarse file-system clock cannot hide it).
void RewriteInPlace(const QString& path, const QByteArray& bytes) {
  const QDateTime before = QFileInfo(path).lastModified();
  Spit(path, bytes);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(before.addSecs(1), QFileDevice::FileModificationTime));
}

void Type(TfrmMain& w, const char* text) { QTest::keyClicks(w.editEditor->view(), text); }

void Activate(TfrmMain& w) {
  QEvent event(QEvent::WindowActivate);
  QApplication::sendEvent(&w, &event);
}

class DiskWatch : public ::testing::Test {
protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(DiskWatch, SaveAsksBeforeOverwritingAnotherProgramsChange) {
  struct Case {
    const char* name;
    void (*change)(const QString&, const QByteArray&);
  };
  const QList<Case> cases = {
      {"file replaced by another", ReplaceByRename},
      {"file rewritten in place, same size", RewriteInPlace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(QStringLiteral("v.moo"));
    Spit(path, "mine\n");
    TfrmMain w({path});
    w.show();
    Type(w, "x");
    c.change(path, "them\n");

    auto seen = std::make_shared<TSeenBox>();
    AnswerNextBox(seen, QMessageBox::No);
    EXPECT_FALSE(w.cmdSaveClick());
    ASSERT_TRUE(seen->Shown);
    EXPECT_EQ(seen->Title, QStringLiteral("Bestand gewijzigd"));
    EXPECT_EQ(seen->Text, QStringLiteral("Het bestand ") + path +
                              QStringLiteral(" is door een ander programma gewijzigd sinds "
                                             "het geopend of opgeslagen werd. Wil je het "
                                             "overschrijven?"));
    EXPECT_EQ(seen->Buttons,
              (QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No}));
    EXPECT_EQ(seen->DefaultButton, QMessageBox::No);
    EXPECT_EQ(Slurp(path), "them\n");
    EXPECT_TRUE(w.windowTitle().endsWith(QLatin1Char('*')));

    auto again = std::make_shared<TSeenBox>();
    AnswerNextBox(again, QMessageBox::Yes);
    EXPECT_TRUE(w.cmdSaveClick());
    EXPECT_TRUE(again->Shown);
    EXPECT_EQ(Slurp(path), "xmine\n");
    EXPECT_FALSE(w.Modified());
  }
}

// No question (it would block and time the test out) after the editor's own saves, nor
// for a file that was deleted: that one is simply written again.
TEST_F(DiskWatch, NoQuestionAfterOwnSavesOrForADeletedFile) {
  const QString path = Path(QStringLiteral("v.moo"));
  Spit(path, "a\n");
  TfrmMain w({path});
  w.show();
  Type(w, "1");
  EXPECT_TRUE(w.cmdSaveClick());
  Type(w, "2");
  EXPECT_TRUE(w.cmdSaveClick());
  EXPECT_EQ(Slurp(path), "12a\n");

  QFile::remove(path);
  Type(w, "3");
  EXPECT_TRUE(w.cmdSaveClick());
  EXPECT_EQ(Slurp(path), "123a\n");
}

TEST_F(DiskWatch, UnchangedDocumentFollowsItsFileWhenTheWindowBecomesActive) {
  const QString path = Path(QStringLiteral("r.moo"));
  Spit(path, "old\nline two\n");
  TfrmMain w({path});
  w.show();
  w.editEditor->setCaretXY({2, 3});

  ReplaceByRename(path, "new\r\nline two\r\nthree\r\n");
  Activate(w);
  EXPECT_EQ(w.editEditor->lines(), (QList<QByteArray>{"new", "line two", "three"}));
  EXPECT_FALSE(w.Modified());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Tolmar Editor - ") + QDir::toNativeSeparators(path));
  EXPECT_EQ(w.editEditor->caretXY(), (TBufferCoord{2, 3}));
  // The reloaded file's break style is the one the next save writes.
  Type(w, "!");
  EXPECT_TRUE(w.cmdSaveClick());
  EXPECT_EQ(Slurp(path), "new\r\nli!ne two\r\nthree\r\n");

  // With unsaved edits the text stays; the save asks instead.
  RewriteInPlace(path, "NEW\r\nLINE TWO\r\nTHREE\r\n");
  Type(w, "?");
  Activate(w);
  EXPECT_EQ(w.editEditor->lines(), (QList<QByteArray>{"new", "li!?ne two", "three"}));
  EXPECT_TRUE(w.Modified());

  // A deleted file leaves the text alone too.
  TfrmMain clean({path});
  QFile::remove(path);
  Activate(clean);
  EXPECT_EQ(clean.editEditor->lines(), (QList<QByteArray>{"NEW", "LINE TWO", "THREE"}));
}

// The stamp's time is the file's own, in nanoseconds since 1970 on every system, also for
// dates far from now (on Windows the system counts from 1601).
TEST_F(DiskWatch, StampTimeIsTheFilesModificationTime) {
  const QString path = Path(QStringLiteral("t.moo"));
  Spit(path, "x\n");
  for (const char* when :
       {"2027-01-02T13:09:06.125Z", "1999-12-31T23:59:59.500Z", "2100-03-01T00:00:00.001Z"}) {
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(when), Qt::ISODateWithMs);
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(FileStampOf(path).ModifiedNs, time.toMSecsSinceEpoch() * 1000000) << when;
  }
}

#ifdef _WIN32
// Windows has no FIFOs; a file that another program holds locked is refused in the same way.
TEST_F(DiskWatch, SavingOntoALockedFileIsRefusedAtOnce) {
  const QString path = Path(QStringLiteral("f.moo"));
  Spit(path, "text\r\n");
  TfrmMain w({path});
  w.show();
  Type(w, "x");
  const HANDLE holder =
      CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                  GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);

  auto seen = std::make_shared<TSeenBox>();
  AnswerNextBox(seen, QMessageBox::Ok);
  EXPECT_FALSE(w.cmdSaveClick());
  CloseHandle(holder);
  ASSERT_TRUE(seen->Shown);
  EXPECT_EQ(seen->Text, QStringLiteral("Cannot create file \"") + path +
                            QStringLiteral("\". The file is in use by another program."));
  EXPECT_EQ(w.editEditor->lines(), QList<QByteArray>{"xtext"});
  EXPECT_TRUE(w.windowTitle().endsWith(QLatin1Char('*')));
  EXPECT_EQ(Slurp(path), QByteArray("text\r\n"));
}

#else
TEST_F(DiskWatch, SavingOntoAFifoIsRefusedAtOnce) {
  const QString path = Path(QStringLiteral("f.moo"));
  Spit(path, "text\n");
  TfrmMain w({path});
  w.show();
  Type(w, "x");
  QFile::remove(path);
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

  auto seen = std::make_shared<TSeenBox>();
  AnswerNextBox(seen, QMessageBox::Ok);
  EXPECT_FALSE(w.cmdSaveClick());
  ASSERT_TRUE(seen->Shown);
  EXPECT_EQ(seen->Title, QStringLiteral("Tolmar Editor"));
  EXPECT_EQ(seen->Text, QStringLiteral("Cannot create file \"") + path +
                            QStringLiteral("\". Not a regular file."));
  EXPECT_EQ(w.editEditor->lines(), QList<QByteArray>{"xtext"});
  EXPECT_TRUE(w.windowTitle().endsWith(QLatin1Char('*')));
  // Activation does not try to read it either.
  Activate(w);
  EXPECT_EQ(w.editEditor->lines(), QList<QByteArray>{"xtext"});
}
#endif

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir state;
  qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
  qputenv("LOCALAPPDATA", QDir::toNativeSeparators(state.path()).toLocal8Bit());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
