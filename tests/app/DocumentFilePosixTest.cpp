// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing document files on a POSIX system: permissions, links, FIFOs and
// devices, full disks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "DocumentFile.h"
#include "FileTestSupport.h"

// Tries WriteDocumentFile, ReadDocumentFile and FileStampOf on real files, links, FIFOs and
// devices. Each test gets its own fixture and so its own temporary folder, which is removed
// afterwards. The write function set through SetDocumentWriteFunction outlives a fixture, so
// TearDown resets it even when an assertion ends a test early. Expected failures arrive as
// EFileError, whose message is compared in full where the wording matters.
class DocumentFileDisk : public ::testing::Test {
protected:
  void TearDown() override { SetDocumentWriteFunction({}); }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
};

TEST_F(DocumentFileDisk, WriteReplacesContentAndKeepsPermissions) {
  const QString path = Path("verb.moo");
  Spit(path, "old");
  // 0640 is neither the 0600 common for temporary files nor the 0644 of a new file under the usual
  // umask, so a mode that is not carried over shows up.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  WriteDocumentFile(path, "new\r\n");
  EXPECT_EQ(Slurp(path), "new\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // No temporary file is left behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(DocumentFileDisk, SymlinkIsWrittenThroughAndStaysALink) {
  const QString target = Path("real.moo");
  const QString link = Path("link.moo");
  Spit(target, "old");
  ASSERT_TRUE(QFile::link(target, link));
  // Renaming a new file onto the link's own name would turn the link into a plain file and leave
  // real.moo with "old".
  WriteDocumentFile(link, "new");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(Slurp(target), "new");
}

TEST_F(DocumentFileDisk, HardLinkedFileStaysOneFile) {
  const QString a = Path("a.moo");
  const QString b = Path("b.moo");
  Spit(a, "old content");
  ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
  // Putting a new file in a.moo's place would leave b.moo on the old content. The new text is
  // shorter on purpose: overwriting without cutting the file off would leave "new content".
  WriteDocumentFile(a, "new");
  EXPECT_EQ(Slurp(b), "new");
  EXPECT_EQ(Slurp(a), "new");
}

TEST_F(DocumentFileDisk, FailedWriteLeavesOldFileIntact) {
  // Both kinds are tried because a hard-linked file has to stay the same file on disk, so its old
  // content cannot be kept by merely writing the new text elsewhere and swapping names.
  for (const bool hardLinked : {false, true}) {
    SCOPED_TRACE(hardLinked ? "hard-linked file" : "plain file");
    const QString path = Path(hardLinked ? "h.moo" : "p.moo");
    Spit(path, "precious old content\n");
    if (hardLinked) {
      ASSERT_EQ(
          ::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".2").constData()),
          0);
    }
    // The disk fills up after a few bytes.
    long budget = 5;
    // Offered all 100 bytes, the first call writes 5 and returns that short count; the next finds
    // the budget at 0 and fails with ENOSPC. So the writer has to go on after a partial write and
    // then handle an error with part of the data already on disk.
    SetDocumentWriteFunction([&budget](int fd, const char* data, long size) -> long {
      if (budget <= 0) {
        errno = ENOSPC;
        return -1;
      }
      const long n = std::min(size, budget);
      budget -= n;
      return long(::write(fd, data, size_t(n)));
    });
    try {
      WriteDocumentFile(path, QByteArray(100, 'x'));
      FAIL() << "no error for a full disk";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Message(),
                QStringLiteral("Cannot create file \"%1\". No space left on device").arg(path));
    }
    // The function refers to this round's `budget`, so it must not stay set beyond the round.
    SetDocumentWriteFunction({});
    EXPECT_EQ(Slurp(path), "precious old content\n");
  }
  // Only the documents themselves remain.
  for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
    EXPECT_FALSE(name.contains(QLatin1String("tolmar"))) << name.toStdString();
  }
}

TEST_F(DocumentFileDisk, ErrorsNameThePathAndTheReason) {
  struct Case {
    const char* name;
    std::function<void()> action;
    QString expected;
  };
  const QString folder = dir.path();
  // The folder "missing" is never made, so reading and writing both fail on the parent folder.
  const QString missing = Path("missing/x.moo");
  // Opening a FIFO for writing would block until a reader came: refused at once.
  const QString fifo = Path("fifo.moo");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // Writing to /dev/null would succeed and lose the document without a word, so the error has to
  // come from a check of the file's type.
  const QString device = QStringLiteral("/dev/null");
  const QList<Case> cases = {
      {"write onto a FIFO", [&] { WriteDocumentFile(fifo, "x"); },
       QStringLiteral("Cannot create file \"%1\". Not a regular file").arg(fifo)},
      {"read a FIFO", [&] { ReadDocumentFile(fifo); },
       QStringLiteral("Cannot open file \"%1\". Not a regular file").arg(fifo)},
      {"write onto a device", [&] { WriteDocumentFile(device, "x"); },
       QStringLiteral("Cannot create file \"%1\". Not a regular file").arg(device)},
      {"read a folder", [&] { ReadDocumentFile(folder); },
       QStringLiteral("Cannot open file \"%1\". Is a directory").arg(folder)},
      {"read a missing file", [&] { ReadDocumentFile(missing); },
       QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing)},
      {"write over a folder", [&] { WriteDocumentFile(folder, "x"); },
       QStringLiteral("Cannot create file \"%1\". Is a directory").arg(folder)},
      {"write into a missing folder", [&] { WriteDocumentFile(missing, "x"); },
       QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(missing)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.action();
      // Unlike FAIL, this does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Message(), c.expected);
    }
  }
}

TEST_F(DocumentFileDisk, WriteWithoutPermissionFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const QString path = Path("ro.moo");
  Spit(path, "old");
  // Only the file is read-only; its folder stays writable, so replacing the file by a rename would
  // succeed. The refusal must come from the file's own permissions.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
  EXPECT_THROW(WriteDocumentFile(path, "new"), EFileError);
  EXPECT_EQ(Slurp(path), "old");
}

// The stamp noted on reading and writing is the file's as it is on disk afterwards, and
// another program's replacement or rewrite changes it.
TEST_F(DocumentFileDisk, StampsAreThoseOfTheFileReadOrWritten) {
  const QString path = Path("s.moo");
  const QString linked = Path("s2.moo");
  Spit(path, "one\n");
  TFileStamp read;
  ReadDocumentFile(path, &read);
  EXPECT_TRUE(read.Exists);
  EXPECT_TRUE(read.Regular);
  // Compared with a fresh look at the disk, so a stamp that differs from the file's present state
  // fails.
  EXPECT_EQ(read, FileStampOf(path));

  TFileStamp written;
  WriteDocumentFile(path, "two two\n", &written);
  EXPECT_EQ(written, FileStampOf(path));
  EXPECT_NE(written, read);

  // Rewritten in place (a second hard link keeps the file).
  ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(linked).constData()), 0);
  TFileStamp inPlace;
  WriteDocumentFile(path, "three\n", &inPlace);
  EXPECT_EQ(inPlace, FileStampOf(path));
  // The same inode shows that the content was rewritten within the existing file; a replacement
  // file would have brought another one.
  EXPECT_EQ(inPlace.Inode, written.Inode);

  // A missing file gives a stamp that says so; it does not throw.
  EXPECT_FALSE(FileStampOf(Path("none.moo")).Exists);
}
