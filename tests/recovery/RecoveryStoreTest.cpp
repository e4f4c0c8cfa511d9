// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery store and session without a window: where copies go, what they hold,
// whose they are, which are offered, and when they are written and removed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#include <aclapi.h>
#include <shlobj.h>

#include <vector>
#else
#include <sys/stat.h>
#endif

#include "RecoverySession.h"
#include "RecoveryStore.h"

namespace {

constexpr int WaitMs = 30000;

#ifdef _WIN32
// The SID of the user this test runs as.
std::vector<char> UserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<char> user(size);
  std::vector<char> sid;
  if (size && GetTokenInformation(token, TokenUser, user.data(), size, &size)) {
    PSID p = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
    sid.assign(static_cast<char*>(p), static_cast<char*>(p) + GetLengthSid(p));
  }
  CloseHandle(token);
  return sid;
}

// Whether the file or folder is the user's alone: its access list lets the user read and
// write it and allows nobody else anything. SYSTEM may stand beside the user: it is the
// system itself, and Wine, which keeps no access lists of files, makes one from the Unix
// mode that always names it (with Everyone for what the mode gives others).
bool Private(const QString& path) {
  const std::vector<char> user = UserSid();
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (user.empty() ||
      GetNamedSecurityInfoW(reinterpret_cast<const wchar_t*>(path.utf16()), SE_FILE_OBJECT,
                            DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                            &descriptor) != ERROR_SUCCESS)
    return false;
  constexpr DWORD ReadWrite = FILE_GENERIC_READ | FILE_GENERIC_WRITE;
  bool userMay = false;
  bool othersMay = !dacl;  // no list at all: everyone may
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(dacl, i, &ace)) {
      othersMay = true;
      break;
    }
    const auto* header = static_cast<const ACE_HEADER*>(ace);
    if (header->AceType == ACCESS_DENIED_ACE_TYPE) continue;
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
      othersMay = true;  // a kind of entry this check does not read
      continue;
    }
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
    PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    if (EqualSid(sid, const_cast<char*>(user.data()))) {
      userMay = userMay || (allowed->Mask & ReadWrite) == ReadWrite;
    } else if (!IsWellKnownSid(sid, WinLocalSystemSid)) {
      othersMay = true;
    }
  }
  LocalFree(descriptor);
  return userMay && !othersMay;
}
#else
mode_t Mode(const QString& path) {
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  return st.st_mode & 07777;
}
#endif

void SetWritten(const QString& path, const QDateTime& time) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// A copy as an editor that is no longer running would have left it.
QString DeadCopy(const TRecoveryStore& store, const QString& name, const QString& documentPath,
                 const QByteArray& bytes) {
  const QString file = store.folder() + QLatin1Char('/') + name;
  EXPECT_TRUE(store.write(file, documentPath, bytes));
  return file;
}

class Recovery : public ::testing::Test {
protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
  TRecoveryStore store{dir.filePath(QStringLiteral("state/tolmar-editor"))};
};

}  // namespace

// The folder follows the system's variable for per-user state when it names an absolute
// folder, and the system's default otherwise.
TEST(RecoveryFolder, FollowsTheSystemsVariable) {
  struct Case {
    const char* name;
    const char* value;  // nullptr: unset
    QString folder;
  };
#ifdef _WIN32
  const char* const variable = "LOCALAPPDATA";
  wchar_t* local = nullptr;
  ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local), S_OK);
  const QString fallback = QDir::fromNativeSeparators(QString::fromWCharArray(local)) +
                           QStringLiteral("/Tolmar Editor/recovery");
  CoTaskMemFree(local);
  const QList<Case> cases = {
      {"absolute", "D:\\Data\\Local", QStringLiteral("D:/Data/Local/Tolmar Editor/recovery")},
      {"with slashes and a trailing one", "D:/Data/Local/",
       QStringLiteral("D:/Data/Local/Tolmar Editor/recovery")},
      {"unset", nullptr, fallback},
      {"empty", "", fallback},
      {"relative is ignored", "Local", fallback},
  };
#else
  const char* const variable = "XDG_STATE_HOME";
  const QString fallback = QDir::homePath() + QStringLiteral("/.local/state/tolmar-editor");
  const QList<Case> cases = {
      {"absolute", "/tmp/state", QStringLiteral("/tmp/state/tolmar-editor")},
      {"unset", nullptr, fallback},
      {"empty", "", fallback},
      {"relative is ignored", "state", fallback},
  };
#endif
  const QByteArray saved = qgetenv(variable);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.value) {
      qputenv(variable, c.value);
    } else {
      qunsetenv(variable);
    }
    EXPECT_EQ(TRecoveryStore::DefaultFolder(), c.folder);
  }
  qputenv(variable, saved);
}

TEST_F(Recovery, CopyHoldsTheBytesAndThePathInAPrivateFolder) {
  QByteArray bytes("line\r\n\tx = \"\xe9\";\r\n");
  bytes.append('\0').append("\xff\r\n");
  // A line break in the name, and letters that no single ANSI code page of Windows holds.
  const QString document =
      Path(QStringLiteral("odd name\nwith break \u00e9 \u03a9\u03bc \u65e5\u672c.moo"));
  const QString file = store.newCopyFile();
  ASSERT_TRUE(store.write(file, document, bytes));

#ifdef _WIN32
  EXPECT_TRUE(Private(store.folder()));
  EXPECT_TRUE(Private(file));
#else
  EXPECT_EQ(Mode(store.folder()), mode_t(0700));
  EXPECT_EQ(Mode(file), mode_t(0600));
#endif
  EXPECT_EQ(TRecoveryStore::readText(file), bytes);
  // Nothing that a client watching the verb's name could take for the verb.
  EXPECT_TRUE(file.endsWith(QStringLiteral(".recovery")));
  EXPECT_FALSE(QFileInfo(file).fileName().contains(QStringLiteral("moo")));

  const QList<TRecoveryCopy> copies = store.copies();
  ASSERT_EQ(copies.size(), 1);
  EXPECT_EQ(copies[0].File, file);
  EXPECT_EQ(copies[0].DocumentPath, document);
  EXPECT_TRUE(copies[0].Live);  // this process writes it

  // A second write replaces the first whole; a file that is no copy is passed over.
  ASSERT_TRUE(store.write(file, document, "short"));
  EXPECT_EQ(TRecoveryStore::readText(file), QByteArray("short"));
  QFile stray(store.folder() + QStringLiteral("/stray.recovery"));
  ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
  stray.write("not a copy");
  stray.close();
  EXPECT_EQ(store.copies().size(), 1);
  EXPECT_EQ(TRecoveryStore::readText(stray.fileName()), std::nullopt);
}

// Editors read the copies in the folder at start-up, and the test's and user's tools may
// too, while the writing threads of other editors replace, rename (adopt) and remove
// theirs: none of that may fail because a copy is being read at that moment.
TEST_F(Recovery, CopiesAreReplacedRenamedAndRemovedWhileBeingRead) {
  const QString document = Path(QStringLiteral("v.moo"));
  const QString file = store.newCopyFile();
  const QString adopted = store.newCopyFile();
  ASSERT_TRUE(store.write(file, document, "0"));
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done) {
      for (const TRecoveryCopy& copy : store.copies()) TRecoveryStore::readText(copy.File);
    }
  });
  int failures = 0;
  for (int i = 1; i <= 200; ++i) {
    failures += !store.write(file, document, QByteArray::number(i));
    failures += !TRecoveryStore::rename(file, adopted);
    failures += !TRecoveryStore::rename(adopted, file);
  }
  TRecoveryStore::remove(file);
  done = true;
  reader.join();
  EXPECT_EQ(failures, 0);
  // Gone once nobody reads it any more: a file removed while open keeps its name on
  // Windows until the last reader closes it.
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(Recovery, ACopyIsLiveOnlyWhileItsEditorRuns) {
  struct Case {
    const char* name;
    QString fileName;
    bool live;
  };
  const QString own = QFileInfo(store.newCopyFile()).fileName();
  const QString pid = QString::number(QCoreApplication::applicationPid());
  const QList<Case> cases = {
      {"this process", own, true},
      {"a pid that runs nothing", QStringLiteral("999999999-1-1.recovery"), false},
      {"this pid, started at another time", pid + QStringLiteral("-1-1.recovery"), false},
      {"a name of no editor", QStringLiteral("copy.recovery"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = DeadCopy(store, c.fileName, Path(QStringLiteral("v.moo")), "x");
    const QList<TRecoveryCopy> copies = store.copies();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies[0].Live, c.live);
    TRecoveryStore::remove(file);
  }
}

TEST_F(Recovery, RestorableIsTheNewestCopyNewerThanTheFile) {
  const QString verb = Path(QStringLiteral("v.moo"));
  QFile(verb).open(QIODevice::WriteOnly);
  const QDateTime fileTime = QFileInfo(verb).lastModified();

  const QString older = DeadCopy(store, QStringLiteral("1-1-1.recovery"), verb, "older");
  const QString newer = DeadCopy(store, QStringLiteral("2-1-1.recovery"), verb, "newer");
  const QString other = DeadCopy(store, QStringLiteral("3-1-1.recovery"), Path("w.moo"), "w");
  const QString untitled = DeadCopy(store, QStringLiteral("4-1-1.recovery"), QString(), "u");
  SetWritten(older, fileTime.addSecs(10));
  SetWritten(newer, fileTime.addSecs(20));
  SetWritten(other, fileTime.addSecs(30));

  ASSERT_TRUE(store.restorable(verb).has_value());
  EXPECT_EQ(store.restorable(verb)->File, newer);
  EXPECT_EQ(store.copiesOf(verb).size(), 2);
  ASSERT_TRUE(store.restorable(QString()).has_value());
  EXPECT_EQ(store.restorable(QString())->File, untitled);

  // Saved again after the copies were written: the file is the later text.
  SetWritten(verb, fileTime.addSecs(25));
  EXPECT_FALSE(store.restorable(verb).has_value());
}

TEST_F(Recovery, OrphansAreCopiesWhoseTextIsNowhereElseUntilTheUserWasTold) {
  const QString gone = Path(QStringLiteral("gone.moo"));
  const QString same = Path(QStringLiteral("same.moo"));
  const QString other = Path(QStringLiteral("other.moo"));
  const QString opened = Path(QStringLiteral("opened.moo"));
  for (const auto& [path, bytes] : {std::pair{same, QByteArray("kept")},
                                    std::pair{other, QByteArray("as the client wrote it")},
                                    std::pair{opened, QByteArray("on disk")}}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  DeadCopy(store, QStringLiteral("1-1-1.recovery"), gone, "lost text");
  DeadCopy(store, QStringLiteral("2-1-1.recovery"), same, "kept");
  DeadCopy(store, QStringLiteral("3-1-1.recovery"), other, "typed, never uploaded");
  DeadCopy(store, QStringLiteral("4-1-1.recovery"), opened, "left to restorable()");
  DeadCopy(store, QStringLiteral("5-1-1.recovery"), QString(), "untitled");
  store.write(store.newCopyFile(), Path(QStringLiteral("also-gone.moo")), "live");

  QStringList found;
  for (const TRecoveryCopy& copy : store.orphans(opened)) {
    found << QFileInfo(copy.DocumentPath).fileName() +
                 (copy.FileGone ? QStringLiteral(" gone") : QStringLiteral(" differs"));
  }
  found.sort();
  EXPECT_EQ(found, (QStringList{"gone.moo gone", "other.moo differs"}));
  EXPECT_EQ(store.orphans().size(), 3);  // with nothing opened, opened.moo's copy too

  for (const TRecoveryCopy& copy : store.orphans(opened)) {
    const std::optional<QByteArray> text = TRecoveryStore::readText(copy.File);
    const TRecoveryCopy told = store.announce(copy);
    EXPECT_TRUE(told.Announced);
    EXPECT_EQ(TRecoveryStore::readText(told.File), text);
  }
  EXPECT_TRUE(store.orphans(opened).isEmpty());
  EXPECT_FALSE(store.restorable(gone).has_value());
  // The file left behind, opened by hand later, still gets its copy offered.
  SetWritten(other, QDateTime::currentDateTime().addSecs(-60));
  ASSERT_TRUE(store.restorable(other).has_value());
  EXPECT_TRUE(store.restorable(other)->Announced);
}

TEST_F(Recovery, PruneRemovesCopiesOfEndedEditorsAfterFourteenDays) {
  const QDateTime now = QDateTime::currentDateTime();
  const QString old = DeadCopy(store, QStringLiteral("1-1-1.recovery"), Path("a.moo"), "a");
  const QString oldTold = DeadCopy(store, QStringLiteral("2-1-1.orphan"), Path("b.moo"), "b");
  const QString recent = DeadCopy(store, QStringLiteral("3-1-1.recovery"), Path("c.moo"), "c");
  const QString live = store.newCopyFile();
  store.write(live, Path(QStringLiteral("d.moo")), "d");
  SetWritten(old, now.addDays(-15));
  SetWritten(oldTold, now.addDays(-15));
  SetWritten(recent, now.addDays(-13));
  SetWritten(live, now.addDays(-15));

  store.prune(now);
  EXPECT_FALSE(QFile::exists(old));
  EXPECT_FALSE(QFile::exists(oldTold));
  EXPECT_TRUE(QFile::exists(recent));
  EXPECT_TRUE(QFile::exists(live));
}

TEST_F(Recovery, SessionWritesAfterChangesAndRemovesOnDiscard) {
  std::optional<TRecoverySnapshot> document;
  TRecoverySession session(store, [&document] { return document; });
  // A long quiet time with a short latest time: the copy comes at the latest time.
  session.setDelays(60000, 20);

  document = TRecoverySnapshot{Path(QStringLiteral("v.moo")), "first", {}};
  session.documentChanged();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !store.copies().isEmpty(); }, WaitMs));
  session.waitForDisk();
  const QString file = session.copyFile();
  EXPECT_EQ(TRecoveryStore::readText(file), QByteArray("first"));

  document->Bytes = "second";
  session.documentChanged();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return TRecoveryStore::readText(file) == QByteArray("second"); }, WaitMs));

  session.discard();
  session.waitForDisk();
  EXPECT_FALSE(QFile::exists(file));

  // Nothing unsaved when the time comes: nothing is written.
  document.reset();
  session.setDelays(0, 0);
  session.documentChanged();
  QCoreApplication::processEvents();
  session.waitForDisk();
  EXPECT_TRUE(store.copies().isEmpty());
}

// A large text's snapshot copies into room made ready on the writing thread; the bytes
// are put together there too. The room is offered to exactly one snapshot, and what the
// snapshot leaves is not kept.
TEST_F(Recovery, SessionSnapshotUsesRoomMadeReadyAndFinishesOffTheWindowThread) {
  constexpr qsizetype RoomSize = 3 << 20;
  QList<qsizetype> roomsSeen;
  TRecoverySession* self = nullptr;
  TRecoverySession session(store, [&]() -> std::optional<TRecoverySnapshot> {
    const QByteArray room = self->takeRoom();
    roomsSeen.append(room.capacity());
    const QThread* window = QThread::currentThread();
    return TRecoverySnapshot{Path(QStringLiteral("v.moo")), {}, [window] {
                               return QByteArray(QThread::currentThread() == window
                                                     ? "made on the window's thread"
                                                     : "made on the writing thread");
                             }};
  });
  self = &session;
  session.setRoomSize([] { return RoomSize; });
  session.setDelays(60000, 200);

  session.documentChanged();
  session.waitForDisk();  // the room is ready before the copy is due
  ASSERT_TRUE(QTest::qWaitFor([&] { return !store.copies().isEmpty(); }, WaitMs));
  session.waitForDisk();
  EXPECT_EQ(TRecoveryStore::readText(session.copyFile()), QByteArray("made on the writing thread"));
  ASSERT_EQ(roomsSeen.size(), 1);
  EXPECT_GE(roomsSeen[0], RoomSize);
  EXPECT_TRUE(session.takeRoom().isNull());

  // A change made ready new room; discarding drops it.
  session.documentChanged();
  session.discard();
  session.waitForDisk();
  EXPECT_TRUE(session.takeRoom().isNull());
}

TEST_F(Recovery, SessionAdoptsACopyFoundAtStartUp) {
  const QString found =
      DeadCopy(store, QStringLiteral("1-1-1.recovery"), Path(QStringLiteral("v.moo")), "old");
  TRecoverySession session(store, [] { return std::optional<TRecoverySnapshot>(); });
  session.adopt(store.copies().first());
  session.waitForDisk();
  EXPECT_FALSE(QFile::exists(found));
  EXPECT_EQ(TRecoveryStore::readText(session.copyFile()), QByteArray("old"));
  ASSERT_EQ(store.copies().size(), 1);
  EXPECT_TRUE(store.copies().first().Live);
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
