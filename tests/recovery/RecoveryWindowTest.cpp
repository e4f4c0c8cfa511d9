// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery as the user meets it: an editor process is killed (SIGKILL) with unsaved
// text, and the next start offers that text back. The killed editor is this test program
// started again with --editor, running the real main window (offscreen) on a path.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <QMap>

#include "Main.h"
#include "ModalAnswer.h"
#include "RecoverySession.h"
#include "RecoveryStore.h"
#include "SynEdit.h"
#include "SynEditView.h"

namespace {

constexpr int WaitMs = 60000;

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

// Child side: opens `path` ("" for none), types some lines, writes the text as Save
// would write it to `expected`, and runs until killed.
int RunEditor(const QString& path, const QString& expected) {
  int argc = 1;
  char name[] = "editor";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  TfrmMain w(path.isEmpty() ? QStringList{} : QStringList{path});
  w.show();
  QTest::keyClicks(w.editEditor->view(), "typed");
  QTest::keyClick(w.editEditor->view(), Qt::Key_Return);
  QTest::keyClicks(w.editEditor->view(), "\tmore;");
  Spit(expected, w.editEditor->text("\r\n"));
  return app.exec();
}

class Recovery : public ::testing::Test {
protected:
  QString Path(const QString& name) const { return dir.filePath(name); }

  // Runs an editor on `path`, waits until its recovery copy holds what it typed, and
  // kills it. Returns the bytes the copy holds.
  QByteArray KilledEditor(const QString& path) {
    const QString expected = Path(QStringLiteral("expected"));
    QFile::remove(expected);
    QProcess editor;
    editor.setProcessChannelMode(QProcess::ForwardedChannels);
    editor.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--editor"), path, expected});
    const TRecoveryStore store;
    const auto copied = [&] {
      if (!QFile::exists(expected)) return false;
      for (const TRecoveryCopy& copy : store.copies()) {
        if (copy.Live && TRecoveryStore::readText(copy.File) == Slurp(expected)) return true;
      }
      return false;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return copied() || editor.state() == QProcess::NotRunning; },
                                WaitMs));
    EXPECT_EQ(editor.state(), QProcess::Running);
    editor.kill();  // SIGKILL, or TerminateProcess on Windows: no chance to clean up
    editor.waitForFinished(WaitMs);
    return Slurp(expected);
  }

  QList<TRecoveryCopy> Copies() const { return TRecoveryStore().copies(); }

  QTemporaryDir dir;
};

}  // namespace

TEST_F(Recovery, KilledEditorRestartedOnThePathOffersTheTextBack) {
  const QString path = Path(QStringLiteral("verb.moo"));
  Spit(path, "return 1;\r\n");
  const QByteArray typed = KilledEditor(path);
  ASSERT_FALSE(typed.isEmpty());
  EXPECT_EQ(Slurp(path), "return 1;\r\n");

  {
    SCOPED_TRACE("answer Yes: the recovered text, unsaved");
    TfrmMain w({path});
    auto seen = std::make_shared<TSeenBox>();
    AnswerNextBox(seen, QMessageBox::Yes);
    w.OfferRecoveryCopies();
    ASSERT_TRUE(seen->Shown);
    EXPECT_EQ(seen->Title, QStringLiteral("Herstelkopie"));
    EXPECT_TRUE(seen->Text.contains(QDir::toNativeSeparators(path)));
    EXPECT_EQ(seen->DefaultButton, QMessageBox::Yes);
    EXPECT_EQ(w.editEditor->text("\r\n"), typed);
    EXPECT_TRUE(w.Modified());
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("Tolmar Editor - ") + QDir::toNativeSeparators(path) + '*');
    // Nothing is written until the user saves; then the file holds the recovered text.
    EXPECT_EQ(Slurp(path), "return 1;\r\n");
    EXPECT_TRUE(w.cmdSaveClick());
    EXPECT_EQ(Slurp(path), typed);
    w.Recovery()->waitForDisk();
    EXPECT_TRUE(Copies().isEmpty());
  }

  SCOPED_TRACE("answer No: the copy goes, the file's text stays");
  Spit(path, "return 1;\r\n");
  KilledEditor(path);
  TfrmMain w({path});
  auto seen = std::make_shared<TSeenBox>();
  AnswerNextBox(seen, QMessageBox::No);
  w.OfferRecoveryCopies();
  ASSERT_TRUE(seen->Shown);
  EXPECT_EQ(w.editEditor->lines(), QList<QByteArray>{"return 1;"});
  EXPECT_FALSE(w.Modified());
  EXPECT_TRUE(Copies().isEmpty());
}

TEST_F(Recovery, UntitledTextIsOfferedOnTheNextUntitledStart) {
  const QByteArray typed = KilledEditor(QString());
  TfrmMain w({});
  auto seen = std::make_shared<TSeenBox>();
  AnswerNextBox(seen, QMessageBox::Yes);
  w.OfferRecoveryCopies();
  ASSERT_TRUE(seen->Shown);
  EXPECT_TRUE(seen->Text.contains(QStringLiteral("naamloos")));
  EXPECT_EQ(w.editEditor->text("\r\n"), typed);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Tolmar Editor - Naamloos*"));
}

// A MOO client deletes its temp file when the editor ends and never uses the name again:
// the next start, on another path, offers the text in a window of its own, once.
TEST_F(Recovery, OrphanedCopyIsOfferedOnceInASecondWindow) {
  const QString gone = Path(QStringLiteral("client-tmp-1.moo"));
  Spit(gone, "old\r\n");
  const QByteArray typed = KilledEditor(gone);
  QFile::remove(gone);

  const QString next = Path(QStringLiteral("client-tmp-2.moo"));
  Spit(next, "other verb\n");
  TfrmMain w({next});
  auto seen = std::make_shared<TSeenBox>();
  AnswerNextBox(seen, QMessageBox::Yes);
  w.OfferRecoveryCopies();
  ASSERT_TRUE(seen->Shown);
  EXPECT_EQ(seen->Title, QStringLiteral("Herstelkopieën"));
  EXPECT_TRUE(seen->Text.contains(QDir::toNativeSeparators(gone)));
  EXPECT_TRUE(seen->Text.contains(QStringLiteral("geschreven op")));
  EXPECT_EQ(w.editEditor->lines(), QList<QByteArray>{"other verb"});
  EXPECT_FALSE(w.Modified());

  TfrmMain* second = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<TfrmMain*>(top);
    if (window && window != &w) second = window;
  }
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(second->editEditor->text("\n"), QByteArray(typed).replace("\r\n", "\n"));
  EXPECT_EQ(second->windowTitle(), QStringLiteral("Tolmar Editor - Naamloos*"));

  // Told once: the next start says nothing more about it (a box would block here).
  TfrmMain third({next});
  third.OfferRecoveryCopies();

  // Closed without saving, the recovered window takes its copy with it.
  auto discard = std::make_shared<TSeenBox>();
  AnswerNextBox(discard, QMessageBox::No);
  second->close();
  EXPECT_TRUE(discard->Shown);
  QCoreApplication::processEvents();
  EXPECT_TRUE(QTest::qWaitFor([this] { return Copies().size() == 0; }, WaitMs));
}

// A client that could not upload leaves its file behind; the player edits the verb again
// (a new temp path, the same header): the lost text can go into that document, so that
// saving sends it to the server.
TEST_F(Recovery, LostTextOfTheSameVerbGoesIntoTheOpenedDocument) {
  const QByteArray onServer = "@program #12:go this none this\r\nreturn 1;\r\n.\r\n";
  const QByteArray lost = "@program #12:go this none this\r\nreturn 2;\r\n.\r\n";
  const QString left = Path(QStringLiteral("client-tmp-1.moo"));
  const QString next = Path(QStringLiteral("client-tmp-2.moo"));
  Spit(left, onServer);
  Spit(next, onServer);
  const TRecoveryStore store;
  ASSERT_TRUE(store.write(store.folder() + QStringLiteral("/2-1-1.recovery"), left, lost));

  TfrmMain w({next});
  auto seen = std::make_shared<TSeenBox>();
  AnswerNextBox(seen, QMessageBox::Yes);
  w.OfferRecoveryCopies();
  ASSERT_TRUE(seen->Shown);
  EXPECT_EQ(seen->Title, QStringLiteral("Herstelkopie van #12:go"));
  EXPECT_TRUE(seen->Text.contains(QDir::toNativeSeparators(left)));
  EXPECT_EQ(seen->DefaultButton, QMessageBox::Yes);
  EXPECT_EQ(w.editEditor->text("\r\n"), lost);
  EXPECT_TRUE(w.Modified());
  EXPECT_EQ(w.windowTitle(),
            QStringLiteral("Tolmar Editor - ") + QDir::toNativeSeparators(next) + '*');
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<TfrmMain*>(top);
    EXPECT_FALSE(window && window != &w && window->isVisible()) << "a second window";
  }

  // One undo step gives the file's text back; saving writes the lost text to this file.
  w.editEditor->undo();
  EXPECT_EQ(w.editEditor->text("\r\n"), onServer);
  w.editEditor->redo();
  EXPECT_EQ(Slurp(next), onServer);
  EXPECT_TRUE(w.cmdSaveClick());
  EXPECT_EQ(Slurp(next), lost);
  EXPECT_EQ(Slurp(left), onServer);

  // Told once: the next start on the verb, at the client's next temp path, says nothing
  // more about it (a box would block here). (Opened at `left` itself, the copy, written
  // after that file, would be offered back as that file's own.)
  const QString third = Path(QStringLiteral("client-tmp-3.moo"));
  Spit(third, onServer);
  TfrmMain again({third});
  again.OfferRecoveryCopies();
  // The copy told about stays for its days; the next case starts without it.
  for (const TRecoveryCopy& copy : Copies()) TRecoveryStore::remove(copy.File);
}

#ifdef __linux__
// Start-up reads the recovery folder once and each copy's file once, whatever it asks:
// the kernel's notices of every opening in the folder are counted.
TEST_F(Recovery, StartUpReadsTheFolderOnceAndEachCopyOnce) {
  const QByteArray onServer = "@program #12:go this none this\r\nreturn 1;\r\n.\r\n";
  const QByteArray lost = "@program #12:go this none this\r\nreturn 2;\r\n.\r\n";
  const QString left = Path(QStringLiteral("client-tmp-1.moo"));
  const QString next = Path(QStringLiteral("client-tmp-2.moo"));
  Spit(left, onServer);
  Spit(next, onServer);
  const TRecoveryStore store;
  ASSERT_TRUE(store.write(store.folder() + QStringLiteral("/2-1-1.recovery"), left, lost));
  ASSERT_TRUE(store.write(store.folder() + QStringLiteral("/3-1-1.recovery"),
                          Path(QStringLiteral("gone.moo")), "gone"));
  ASSERT_TRUE(store.write(store.folder() + QStringLiteral("/4-1-1.recovery"), next, "older"));
  {
    QFile old(store.folder() + QStringLiteral("/4-1-1.recovery"));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                QFileDevice::FileModificationTime));
  }

  TfrmMain w({next});
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(store.folder()).constData(), IN_OPEN), 0);
  auto into = std::make_shared<TSeenBox>();
  auto orphans = std::make_shared<TSeenBox>();
  AnswerNextBox(into, QMessageBox::Yes, [orphans] { AnswerNextBox(orphans, QMessageBox::No); });
  w.OfferRecoveryCopies();
  EXPECT_TRUE(into->Shown);
  EXPECT_TRUE(orphans->Shown);
  EXPECT_EQ(w.editEditor->text("\r\n"), lost);

  int folderReads = 0;
  QMap<QString, int> fileReads;
  alignas(inotify_event) char buffer[1 << 14];
  for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      if (event->mask & IN_ISDIR)
        ++folderReads;
      else if (event->len > 0)
        ++fileReads[QString::fromLocal8Bit(event->name)];
      p += sizeof(inotify_event) + event->len;
    }
  }
  ::close(watch);
  EXPECT_EQ(folderReads, 1);
  for (auto it = fileReads.cbegin(); it != fileReads.cend(); ++it)
    EXPECT_EQ(it.value(), 1) << it.key().toStdString();
  EXPECT_EQ(fileReads.size(), 3);
  for (const TRecoveryCopy& copy : Copies()) TRecoveryStore::remove(copy.File);
}
#endif

TEST_F(Recovery, SaveNewAndCloseLeaveNoCopy) {
  const QString path = Path(QStringLiteral("v.moo"));
  Spit(path, "a\n");
  const auto typeAndWaitForCopy = [this](TfrmMain& w) {
    QTest::keyClicks(w.editEditor->view(), "x");
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Copies().isEmpty(); }, WaitMs));
  };
  {
    TfrmMain w({path});
    w.show();
    w.Recovery()->setDelays(10, 10);
    typeAndWaitForCopy(w);
    EXPECT_TRUE(w.cmdSaveClick());
    w.Recovery()->waitForDisk();
    EXPECT_TRUE(Copies().isEmpty());

    typeAndWaitForCopy(w);
    auto seen = std::make_shared<TSeenBox>();
    AnswerNextBox(seen, QMessageBox::No);
    w.cmdNieuwClick();
    w.Recovery()->waitForDisk();
    EXPECT_TRUE(Copies().isEmpty());

    typeAndWaitForCopy(w);
  }
  EXPECT_TRUE(Copies().isEmpty());
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 4 && QByteArray(argv[1]) == "--editor")
    return RunEditor(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  // The copies of this run in a folder of its own, which the editors it starts inherit.
  QTemporaryDir state;
  qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
  qputenv("LOCALAPPDATA", QDir::toNativeSeparators(state.path()).toLocal8Bit());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
