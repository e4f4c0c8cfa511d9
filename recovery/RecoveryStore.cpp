// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>

#include "AtomicFile.h"
#include "RecoveryPlatform.h"

namespace {

// Keeps recovery copies as plain files in one folder, with no index beside them. What is known of
// a copy is read back from the file itself: its name tells the writing process and whether it was
// announced, its header the document path, its modification time when it was written. copies()
// scans the folder into such records, newest first, and the selecting and pruning methods filter
// that list. Writing, renaming and removing go through RecoveryPlatform.
const QByteArray Magic = QByteArrayLiteral("TOLMAR-RECOVERY 1\n");
const QString CopySuffix = QStringLiteral(".recovery");
const QString OrphanSuffix = QStringLiteral(".orphan");

// Whether the editor that named a copy file still runs.
bool writerRuns(const QString& fileName) {
  // Only the last suffix is dropped, so "4711-98765-3" comes out the same for ".recovery" and
  // ".orphan". A name of another shape counts as one whose writer has ended. The start time is
  // passed along because a process number can be used again.
  const QStringList parts = QFileInfo(fileName).completeBaseName().split(QLatin1Char('-'));
  if (parts.size() != 3) return false;
  bool ok = false;
  const qint64 pid = parts[0].toLongLong(&ok);
  if (!ok || pid <= 0) return false;
  return RecoveryPlatform::ProcessRuns(pid, parts[1].toLatin1());
}

// The header of a copy: its document path; nothing when the file is not a copy.
std::optional<QString> readHeader(QFile& file) {
  if (file.read(Magic.size()) != Magic) return std::nullopt;
  QByteArray path = file.readLine();
  if (!path.endsWith('\n')) return std::nullopt;
  path.chop(1);
  return QString::fromUtf8(QByteArray::fromPercentEncoding(path));
}

// Whether a document file holds `text`: then nothing was lost.
bool fileHolds(const QString& documentPath, const QByteArray& text) {
  QFile file(documentPath);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return file.size() == text.size() && file.readAll() == text;
}

}  // namespace

QString TRecoveryStore::DefaultFolder() { return RecoveryPlatform::DefaultFolder(); }

TRecoveryStore::TRecoveryStore(const QString& folder) : FFolder(folder) {}

QString TRecoveryStore::newCopyFile() const {
  static std::atomic<int> counter{0};
  return FFolder +
         QStringLiteral("/%1-%2-%3")
             .arg(RecoveryPlatform::CurrentProcessId())
             .arg(QString::fromLatin1(
                 RecoveryPlatform::ProcessStart(RecoveryPlatform::CurrentProcessId())))
             .arg(++counter) +
         CopySuffix;
}

bool TRecoveryStore::write(const QString& file, const QString& documentPath,
                           const QByteArray& bytes) const {
  if (!AtomicFile::MakePrivateFolder(FFolder)) return false;
  AtomicFile::TRequest request;
  request.File = file;
  request.TempPrefix = file + QStringLiteral(".tmp-");
  request.Parts = {Magic + documentPath.toUtf8().toPercentEncoding("/") + '\n', bytes};
  request.Access = AtomicFile::TAccess::UserAlone;
  return AtomicFile::Write(request).ok();
}

std::optional<QByteArray> TRecoveryStore::readText(const QString& file) {
  QFile f(file);
  if (!RecoveryPlatform::OpenForReading(f) || !readHeader(f)) return std::nullopt;
  return f.readAll();
}

void TRecoveryStore::remove(const QString& file) { RecoveryPlatform::RemoveFile(file); }

bool TRecoveryStore::rename(const QString& from, const QString& to) {
  return RecoveryPlatform::RenameFile(from, to);
}

std::optional<QByteArray> TRecoveryStore::textOf(const TRecoveryCopy& copy) {
  return copy.Text ? copy.Text : readText(copy.File);
}

QList<TRecoveryCopy> TRecoveryStore::copies() const { return listFolder(FFolder, nullptr).Copies; }

TRecoveryListing TRecoveryStore::list(const QString& exceptPath) const {
  return listFolder(FFolder, &exceptPath);
}

// The copies' texts are read when `exceptPath` is given.
TRecoveryListing TRecoveryStore::listFolder(const QString& folder, const QString* exceptPath) {
  TRecoveryListing found;
  const QDir dir(folder);
  // The suffixes are compared here rather than given to QDir as name filters, which
  // compile a regular expression for every listing: Qt's pattern compiler crashed now and
  // then under Wine while the folder was listed many times a second.
  const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Time);
  for (const QFileInfo& info : files) {
    if (info.fileName().contains(QStringLiteral(".tmp-"))) {
      TRecoveryCopy unfinished;
      unfinished.File = info.absoluteFilePath();
      unfinished.Written = info.lastModified();
      found.Unfinished.append(unfinished);
      continue;
    }
    if (!info.fileName().endsWith(CopySuffix) && !info.fileName().endsWith(OrphanSuffix)) continue;
    // Another editor may be renaming or removing its copy while it is read here.
    QFile file(info.absoluteFilePath());
    if (!RecoveryPlatform::OpenForReading(file)) continue;
    const std::optional<QString> path = readHeader(file);
    if (!path) continue;
    TRecoveryCopy copy;
    copy.File = info.absoluteFilePath();
    copy.DocumentPath = *path;
    copy.Written = info.lastModified();
    copy.Announced = copy.File.endsWith(OrphanSuffix);
    copy.Live = writerRuns(copy.File);
    // Whether its text is anywhere else is told here, while the file is open: start-up
    // reads each copy once.
    if (exceptPath && !copy.Live && !copy.Announced && !copy.DocumentPath.isEmpty() &&
        copy.DocumentPath != *exceptPath) {
      copy.Text = file.readAll();
      copy.FileGone = !QFileInfo::exists(copy.DocumentPath);
      copy.InFile = !copy.FileGone && fileHolds(copy.DocumentPath, *copy.Text);
    }
    found.Copies.append(copy);
  }
  return found;
}

TRecoveryCopy TRecoveryStore::announce(const TRecoveryCopy& copy) const {
  TRecoveryCopy told = copy;
  // "x.recovery" becomes "x.orphan"; the part before the suffix stays, so writerRuns() can still
  // read it.
  told.File = copy.File.left(copy.File.size() - CopySuffix.size()) + OrphanSuffix;
  told.Announced = true;
  // The rename comes last and is tried only for an unannounced copy with the usual suffix. If it
  // fails, the record returned still has the old name and is not marked as announced.
  if (copy.Announced || !copy.File.endsWith(CopySuffix) || !rename(copy.File, told.File))
    return copy;
  return told;
}
