// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing document files on Windows: attributes kept by the replacement,
// device names, pipes, read-only and locked files refused at once with the text kept, a
// file held open by another program, a full disk, and the file's identity.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <io.h>

#include "DocumentFile.h"
#include "FileTestSupport.h"

namespace {

std::wstring Native(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

class DocumentFileDisk : public ::testing::Test {
protected:
  void TearDown() override { SetDocumentWriteFunction({}); }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
};

QString CreateMessage(const QString& path, const QString& reason) {
  return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

TEST_F(DocumentFileDisk, WriteReplacesContentAndKeepsAttributes) {
  const QString path = Path("verb.moo");
  Spit(path, "old");
  const DWORD marks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  ASSERT_TRUE(SetFileAttributesW(Native(path).c_str(), marks));
  WriteDocumentFile(path, "new\r\n\xe9\r\n");
  EXPECT_EQ(Slurp(path), "new\r\n\xe9\r\n");
  EXPECT_EQ(GetFileAttributesW(Native(path).c_str()) & marks, marks);
  // A new document gets its file too, and no temporary file stays behind.
  WriteDocumentFile(Path("fresh.moo"), "x\r\n");
  EXPECT_EQ(Slurp(Path("fresh.moo")), "x\r\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// What a POSIX system does with FIFOs and devices, Windows does with device names and
// pipes; read-only and locked files are refused before anything is written.
TEST_F(DocumentFileDisk, RefusedTargetsFailAtOnceAndKeepTheFile) {
  const QString readOnly = Path("ro.moo");
  Spit(readOnly, "read-only content");
  ASSERT_TRUE(SetFileAttributesW(Native(readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
  const QString locked = Path("locked.moo");
  Spit(locked, "locked content");
  // Another program holds the file open without sharing it.
  const HANDLE holder = CreateFileW(Native(locked).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);

  struct Case {
    const char* name;
    QString path;
    QString reason;
    QByteArray keptContent;  // empty: nothing to compare
  };
  const QList<Case> cases = {
      {"console device", QStringLiteral("CON"), QStringLiteral("Not a regular file"), {}},
      {"null device in a folder", Path("NUL"), QStringLiteral("Not a regular file"), {}},
      {"serial port with an extension", Path("com1.moo"), QStringLiteral("Not a regular file"), {}},
      {"named pipe",
       QStringLiteral("\\\\.\\pipe\\tolmar-editor-test"),
       QStringLiteral("Not a regular file"),
       {}},
      {"read-only file", readOnly, QStringLiteral("The file is read-only"), "read-only content"},
      {"file locked by another program", locked,
       QStringLiteral("The file is in use by another program"), "locked content"},
      {"folder", dir.path(), QStringLiteral("Is a directory"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      WriteDocumentFile(c.path, "new");
      ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Message(), CreateMessage(c.path, c.reason));
    }
  }
  CloseHandle(holder);
  for (const Case& c : cases) {
    if (!c.keptContent.isEmpty()) {
      EXPECT_EQ(Slurp(c.path), c.keptContent) << c.name;
    }
  }
  SetFileAttributesW(Native(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
  // Only the documents themselves remain.
  for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
    EXPECT_FALSE(name.contains(QLatin1String("tolmar"))) << name.toStdString();
  }
}

TEST_F(DocumentFileDisk, ReadRefusesDevicesFoldersAndMissingFiles) {
  const QString missing = Path("missing.moo");
  const struct {
    const char* name;
    QString path;
    QString reason;
  } cases[] = {
      {"console device", QStringLiteral("CON"), QStringLiteral("Not a regular file")},
      {"folder", dir.path(), QStringLiteral("Is a directory")},
      {"missing file", missing, QStringLiteral("No such file or directory")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadDocumentFile(c.path);
      ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Cannot open file \"%1\". %2").arg(c.path, c.reason));
    }
  }
}

// A program that holds the file open sharing reading and writing but not deleting (as a
// MOO client polling it may) lets no new file take its name: the new content goes into the
// file, which the holder then reads through its own handle. Should that write fail, the
// file keeps its old content and the new one is kept beside it, named in the message.
TEST_F(DocumentFileDisk, FileHeldWithoutDeleteSharingIsWrittenInPlace) {
  struct Case {
    const char* name;
    int failingWrite;  // the write call that fails (the first makes the copy beside); 0: none
    QByteArray fileAfter;
  };
  const QList<Case> cases = {
      {"saved into the held file", 0, "new content\r\n"},
      {"writing into the file fails", 2, "old\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path("held.moo");
    Spit(path, "old\r\n");
    QProcess holder;
    holder.start(QStringLiteral(HOLD_FILE), {QDir::toNativeSeparators(path)});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readLine(), QByteArray("held\n"));
    int calls = 0;
    SetDocumentWriteFunction([&](int fd, const char* data, long size) -> long {
      if (++calls == c.failingWrite) {
        errno = ENOSPC;
        return -1;
      }
      return long(::_write(fd, data, unsigned(size)));
    });
    QString message;
    try {
      WriteDocumentFile(path, "new content\r\n");
    } catch (const EFileError& e) {
      message = e.Message();
    }
    SetDocumentWriteFunction({});
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_EQ(holder.readAll(), c.fileAfter);
    EXPECT_EQ(Slurp(path), c.fileAfter);
    QStringList beside = QDir(dir.path()).entryList({QStringLiteral("*.tolmar-*")}, QDir::Files);
    if (c.failingWrite == 0) {
      EXPECT_EQ(message, QString());
      EXPECT_EQ(beside, QStringList());
    } else {
      ASSERT_EQ(beside.size(), 1);
      const QString kept = dir.filePath(beside.front());
      EXPECT_EQ(message,
                CreateMessage(path, QStringLiteral("No space left on device. The new content "
                                                   "is in \"%1\"")
                                        .arg(kept)));
      EXPECT_EQ(Slurp(kept), "new content\r\n");
      QFile::remove(kept);
    }
  }
}

TEST_F(DocumentFileDisk, FullDiskLeavesOldFileIntact) {
  const QString path = Path("full.moo");
  Spit(path, "precious old content\r\n");
  long budget = 5;
  SetDocumentWriteFunction([&budget](int fd, const char* data, long size) -> long {
    if (budget <= 0) {
      errno = ENOSPC;
      return -1;
    }
    const long n = std::min(size, budget);
    budget -= n;
    return long(::_write(fd, data, unsigned(n)));
  });
  try {
    WriteDocumentFile(path, QByteArray(100, 'x'));
    ADD_FAILURE() << "no error for a full disk";
  } catch (const EFileError& e) {
    EXPECT_EQ(e.Message(), CreateMessage(path, QStringLiteral("No space left on device")));
  }
  SetDocumentWriteFunction({});
  EXPECT_EQ(Slurp(path), "precious old content\r\n");
}

// The stamp noted on reading and writing is the file's as it is on disk afterwards, and
// another program's replacement changes it.
TEST_F(DocumentFileDisk, StampsAreThoseOfTheFileReadOrWritten) {
  const QString path = Path("s.moo");
  Spit(path, "one\r\n");
  TFileStamp read;
  ReadDocumentFile(path, &read);
  EXPECT_TRUE(read.Exists);
  EXPECT_TRUE(read.Regular);
  EXPECT_EQ(read, FileStampOf(path));

  TFileStamp written;
  WriteDocumentFile(path, "two two\r\n", &written);
  EXPECT_EQ(written, FileStampOf(path));
  EXPECT_NE(written, read);

  const QString other = Path("other.moo");
  Spit(other, "two two\r\n");
  ASSERT_TRUE(MoveFileExW(Native(other).c_str(), Native(path).c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_NE(FileStampOf(path), written);
  EXPECT_FALSE(FileStampOf(Path("nothing.moo")).Exists);
}

}  // namespace
