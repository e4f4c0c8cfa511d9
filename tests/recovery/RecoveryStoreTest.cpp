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
#include "RecoveryStartup.h"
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
  if (user.empty() || GetNamedSecurityInfoW(reinterpret_cast<const wchar_t*>(path.utf16()),
                                            SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                            nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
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

// Sets the modification time, which stands for the moment a copy or document was written.
// ReadWrite opens without truncating, so the contents stay. A failing ASSERT leaves only this
// helper; the calling test runs on.
void SetWritten(const QString& path, const QDateTime& time) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// A copy as an editor that is no longer running would have left it.
QString DeadCopy(const TRecoveryStore& store, const QString& name, const QString& documentPath,
                 const QByteArray& bytes) {
  // The caller picks the name because the store reads from it whether the copy's editor still
  // runs. A name like 1-1-1.recovery belongs to no running editor.
  const QString file = store.folder() + QLatin1Char('/') + name;
  // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to return
  // the file name.
  EXPECT_TRUE(store.write(file, documentPath, bytes));
  return file;
}

class Recovery : public ::testing::Test {
protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
  // Declared after dir, because its folder is built from dir's path. Neither state nor
  // tolmar-editor exists at first, so the store has to make both levels.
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
  // The process id alone is not enough. In the third case the id is that of this running test, but
  // the start does not match, so the copy is dead; a reused id cannot keep an old copy alive.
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
    // Each case counts on finding exactly one copy, so this one goes before the next is written.
    TRecoveryStore::remove(file);
  }
}

namespace {

// A copy as a listing holds it: "name path" with its age in minutes and what is known of it.
struct TListed {
  const char* Name;
  const char* Path;
  int AgeMinutes = 0;
  bool Live = false;
  bool Announced = false;
  const char* Text = nullptr;  // read with the listing (a possible orphan)
  bool FileGone = false;
  bool InFile = false;
};

const QDateTime Now = QDateTime(QDate(2024, 5, 1), QTime(12, 0));

TRecoveryListing Listing(const QList<TListed>& rows) {
  TRecoveryListing listing;
  for (const TListed& row : rows) {
    TRecoveryCopy copy;
    copy.File = QString::fromLatin1(row.Name);
    copy.DocumentPath = QString::fromLatin1(row.Path);
    copy.Written = Now.addSecs(-60 * row.AgeMinutes);
    copy.Live = row.Live;
    copy.Announced = row.Announced;
    if (row.Text) copy.Text = QByteArray(row.Text);
    copy.FileGone = row.FileGone;
    copy.InFile = row.InFile;
    (copy.File.contains(QStringLiteral(".tmp-")) ? listing.Unfinished : listing.Copies)
        .append(copy);
  }
  return listing;
}

}  // namespace

// Which copy is offered as the document's own, and which copies go after Yes and after No.
TEST(RecoveryRules, RestoreOffersTheNewestCopyNewerThanTheFile) {
  const int MinutesPerDay = 24 * 60;
  struct Case {
    const char* name;
    QString document;
    std::optional<int> fileAgeMinutes;  // nothing: no such file
    QList<TListed> copies;
    QString offered;
    QStringList removedAfterYes;
    QStringList removedAfterNo;
  };
  const QList<Case> cases = {
      {"the newest of the document's copies",
       "v.moo",
       30,
       {{"new", "v.moo", 10}, {"old", "v.moo", 20}, {"w", "w.moo", 5}},
       "new",
       {"old"},
       {"new", "old"}},
      {"the file written after the newest copy",
       "v.moo",
       5,
       {{"new", "v.moo", 10}, {"old", "v.moo", 20}},
       "",
       {},
       {}},
      {"the file gone", "v.moo", std::nullopt, {{"new", "v.moo", 10}}, "", {}, {}},
      {"a running editor's copy is passed over and stays",
       "v.moo",
       30,
       {{"live", "v.moo", 1, true}, {"dead", "v.moo", 10}},
       "dead",
       {},
       {"dead"}},
      {"one told about as an orphan when another file was opened",
       "v.moo",
       30,
       {{"told", "v.moo", 10, false, true}},
       "told",
       {},
       {"told"}},
      {"untitled: the newest untitled copy, whatever its age",
       "",
       std::nullopt,
       {{"v", "v.moo", 1}, {"u1", "", 3 * MinutesPerDay}, {"u2", "", 4 * MinutesPerDay}},
       "u1",
       {"u2"},
       {"u1", "u2"}},
      {"no copy of the document", "v.moo", 30, {{"w", "w.moo", 10}}, "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<QDateTime> file;
    if (c.fileAgeMinutes) file = Now.addSecs(-60 * *c.fileAgeMinutes);
    const TRecoveryStartup startup(TRecoveryStore(), c.document, Listing(c.copies), file, Now);
    const std::optional<TRecoveryCopy> offered = startup.restorable();
    EXPECT_EQ(offered ? offered->File : QString(), c.offered);
    EXPECT_EQ(startup.removedAfterRestore(true), c.removedAfterYes);
    EXPECT_EQ(startup.removedAfterRestore(false), c.removedAfterNo);
  }
}

// Which copies are told about as holding text that is nowhere else, and which of those
// hold the verb of the local-edit file being opened.
TEST(RecoveryRules, OrphansAreCopiesOfEndedEditorsWhoseTextIsNowhereElse) {
  const char* verb = "@program #12:go this none this\nreturn 2;\n.\n";
  const char* otherVerb = "@program #13:stop this none this\nreturn 2;\n.\n";
  struct Case {
    const char* name;
    TListed copy;
    bool orphan;
    bool sameVerb;
  };
  const QList<Case> cases = {
      {"its file is gone", {"a", "gone.moo", 5, false, false, "x", true}, true, false},
      {"its file holds another text", {"a", "other.moo", 5, false, false, "x"}, true, false},
      {"its file holds its text",
       {"a", "same.moo", 5, false, false, "x", false, true},
       false,
       false},
      {"the verb of the opened file", {"a", "gone.moo", 5, false, false, verb, true}, true, true},
      {"another verb", {"a", "other.moo", 5, false, false, otherVerb}, true, false},
      {"its editor still runs", {"a", "gone.moo", 5, true, false, nullptr, true}, false, false},
      {"the user was told already", {"a", "gone.moo", 5, false, true, nullptr, true}, false, false},
      {"untitled", {"a", "", 5}, false, false},
      {"the document being opened", {"a", "opened.moo", 5}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TRecoveryStartup startup(TRecoveryStore(), QStringLiteral("opened.moo"),
                                   Listing({c.copy}), Now, Now);
    EXPECT_EQ(startup.orphans().size(), c.orphan ? 1 : 0);
    EXPECT_EQ(startup.sameVerb("@program #12:go this none this").size(), c.sameVerb ? 1 : 0);
  }
}

// Which copies are old enough to go.
TEST(RecoveryRules, CopiesOfEndedEditorsGoAfterFourteenDays) {
  const int Day = 24 * 60;
  const TRecoveryStartup startup(TRecoveryStore(), QString(),
                                 Listing({{"old", "a.moo", 15 * Day},
                                          {"old told", "b.moo", 15 * Day, false, true},
                                          {"recent", "c.moo", 13 * Day},
                                          {"old but running", "d.moo", 15 * Day, true},
                                          {"x.tmp-old", "", 2 * Day},
                                          {"x.tmp-being written", "", 1}}),
                                 std::nullopt, Now);
  EXPECT_EQ(startup.expired(), (QStringList{"old", "old told", "x.tmp-old"}));
}

// The listing on disk: which copies may be orphans is told from the files, and what the
// answers do reaches the folder.
TEST_F(Recovery, StartupReadsTheFolderAndCarriesOutTheAnswers) {
  const QString gone = Path(QStringLiteral("gone.moo"));
  const QString same = Path(QStringLiteral("same.moo"));
  const QString other = Path(QStringLiteral("other.moo"));
  const QString opened = Path(QStringLiteral("opened.moo"));
  for (const auto& [path, bytes] :
       {std::pair{same, QByteArray("kept")}, std::pair{other, QByteArray("as the client wrote it")},
        std::pair{opened, QByteArray("on disk")}}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  const QDateTime openedTime = QFileInfo(opened).lastModified();
  DeadCopy(store, QStringLiteral("1-1-1.recovery"), gone, "lost text");
  DeadCopy(store, QStringLiteral("2-1-1.recovery"), same, "kept");
  DeadCopy(store, QStringLiteral("3-1-1.recovery"), other, "typed, never uploaded");
  const QString own = DeadCopy(store, QStringLiteral("4-1-1.recovery"), opened, "restorable");
  const QString ownOld = DeadCopy(store, QStringLiteral("6-1-1.recovery"), opened, "older");
  SetWritten(own, openedTime.addSecs(20));
  SetWritten(ownOld, openedTime.addSecs(10));
  const QString expired = DeadCopy(store, QStringLiteral("7-1-1.recovery"), gone, "expired");
  SetWritten(expired, QDateTime::currentDateTime().addDays(-15));
  DeadCopy(store, QStringLiteral("5-1-1.recovery"), QString(), "untitled");
  store.write(store.newCopyFile(), Path(QStringLiteral("also-gone.moo")), "live");

  TRecoveryStartup startup(store, opened);
  startup.prune();
  EXPECT_FALSE(QFile::exists(expired));
  QStringList found;
  for (const TRecoveryCopy& copy : startup.orphans()) {
    found << QFileInfo(copy.DocumentPath).fileName() +
                 (copy.FileGone ? QStringLiteral(" gone") : QStringLiteral(" differs"));
  }
  found.sort();
  EXPECT_EQ(found, (QStringList{"gone.moo gone", "other.moo differs"}));

  ASSERT_TRUE(startup.restorable().has_value());
  EXPECT_EQ(startup.restorable()->File, own);
  startup.restoreAnswered(true);
  EXPECT_TRUE(QFile::exists(own));
  EXPECT_FALSE(QFile::exists(ownOld));

  const QList<TRecoveryCopy> orphans = startup.orphans();
  const QList<TRecoveryCopy> told = startup.tell(orphans);
  ASSERT_EQ(told.size(), orphans.size());
  for (qsizetype i = 0; i < told.size(); ++i) {
    EXPECT_TRUE(told[i].Announced);
    EXPECT_FALSE(QFile::exists(orphans[i].File));
    EXPECT_EQ(TRecoveryStore::readText(told[i].File), orphans[i].Text);
    EXPECT_EQ(TRecoveryStore::textOf(told[i]), orphans[i].Text);
  }
  EXPECT_TRUE(startup.orphans().isEmpty());
  EXPECT_TRUE(TRecoveryStartup(store, opened).orphans().isEmpty());
  // The file left behind, opened by hand later, still gets its copy offered.
  SetWritten(other, QDateTime::currentDateTime().addSecs(-60));
  const TRecoveryStartup later(store, other);
  ASSERT_TRUE(later.restorable().has_value());
  EXPECT_TRUE(later.restorable()->Announced);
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
  // 3 << 20 is 3 * 1,048,576 = 3,145,728 bytes.
  constexpr qsizetype RoomSize = 3 << 20;
  QList<qsizetype> roomsSeen;
  // The callback needs the session that is still being constructed, so it goes through this
  // pointer. It is null until set below, and no change may be reported before that.
  TRecoverySession* self = nullptr;
  TRecoverySession session(store, [&]() -> std::optional<TRecoverySnapshot> {
    const QByteArray room = self->takeRoom();
    roomsSeen.append(room.capacity());
    const QThread* window = QThread::currentThread();
    // Bytes stays empty and the function supplies the text later. It compares the thread it runs
    // on with the one that took the snapshot, so the text in the copy tells where it was made.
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
  // At least, not exactly: an allocation may be rounded up.
  EXPECT_GE(roomsSeen[0], RoomSize);
  EXPECT_TRUE(session.takeRoom().isNull());

  // A change made ready new room; discarding drops it.
  session.documentChanged();
  session.discard();
  // Waiting first makes sure that room still being prepared when discard was called would show up
  // in the check below.
  session.waitForDisk();
  EXPECT_TRUE(session.takeRoom().isNull());
}

TEST_F(Recovery, SessionAdoptsACopyFoundAtStartUp) {
  const QString found =
      DeadCopy(store, QStringLiteral("1-1-1.recovery"), Path(QStringLiteral("v.moo")), "old");
  // The callback never has anything to save, so the text found in the session's file afterwards
  // can only come from the adopted copy.
  TRecoverySession session(store, [] { return std::optional<TRecoverySnapshot>(); });
  session.adopt(store.copies().first());
  session.waitForDisk();
  EXPECT_FALSE(QFile::exists(found));
  EXPECT_EQ(TRecoveryStore::readText(session.copyFile()), QByteArray("old"));
  // One copy in all: the text has moved to a file of this process and was not duplicated. Being
  // live now, it is no longer taken for one left by an ended editor.
  ASSERT_EQ(store.copies().size(), 1);
  EXPECT_TRUE(store.copies().first().Live);
}

int main(int argc, char** argv) {
  // The session's delays and qWaitFor need an application object with an event loop, so it is
  // created before the tests and outlives them all.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
