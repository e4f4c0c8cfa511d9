// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>

#include "RecoveryPlatform.h"

namespace {

const QByteArray Magic = QByteArrayLiteral("TOLMAR-RECOVERY 1\n");
const QString CopySuffix = QStringLiteral(".recovery");
const QString OrphanSuffix = QStringLiteral(".orphan");

// Whether the editor that named a copy file still runs.
bool writerRuns(const QString& fileName) {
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

// Whether a copy's file holds the copy's text: then nothing was lost.
bool sameText(const TRecoveryCopy& copy) {
  QFile file(copy.DocumentPath);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const std::optional<QByteArray> text = TRecoveryStore::readText(copy.File);
  return text && file.size() == text->size() && file.readAll() == *text;
}

}  // namespace

QString TRecoveryStore::DefaultFolder() { return RecoveryPlatform::DefaultFolder(); }

TRecoveryStore::TRecoveryStore(const QString& folder) : FFolder(folder) {}

QString TRecoveryStore::newCopyFile() const {
  static std::atomic<int> counter{0};
  return FFolder + QStringLiteral("/%1-%2-%3")
                       .arg(RecoveryPlatform::CurrentProcessId())
                       .arg(QString::fromLatin1(
                           RecoveryPlatform::ProcessStart(RecoveryPlatform::CurrentProcessId())))
                       .arg(++counter) +
         CopySuffix;
}

bool TRecoveryStore::write(const QString& file, const QString& documentPath,
                           const QByteArray& bytes) const {
  if (!RecoveryPlatform::MakePrivateFolder(FFolder)) return false;
  const QByteArray header =
      Magic + documentPath.toUtf8().toPercentEncoding("/") + '\n';
  return RecoveryPlatform::WritePrivateFile(file, file + QStringLiteral(".tmp-"), header, bytes);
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

QList<TRecoveryCopy> TRecoveryStore::copies() const {
  QList<TRecoveryCopy> found;
  const QDir dir(FFolder);
  // The suffixes are compared here rather than given to QDir as name filters, which
  // compile a regular expression for every listing: Qt's pattern compiler crashed now and
  // then under Wine while the folder was listed many times a second.
  const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Time);
  for (const QFileInfo& info : files) {
    if (!info.fileName().endsWith(CopySuffix) && !info.fileName().endsWith(OrphanSuffix))
      continue;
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
    found.append(copy);
  }
  return found;
}

QList<TRecoveryCopy> TRecoveryStore::copiesOf(const QString& documentPath) const {
  QList<TRecoveryCopy> result;
  for (const TRecoveryCopy& copy : copies()) {
    if (!copy.Live && copy.DocumentPath == documentPath) result.append(copy);
  }
  return result;
}

std::optional<TRecoveryCopy> TRecoveryStore::restorable(const QString& documentPath) const {
  const QList<TRecoveryCopy> candidates = copiesOf(documentPath);
  if (candidates.isEmpty()) return std::nullopt;
  const TRecoveryCopy& newest = candidates.first();
  if (!documentPath.isEmpty()) {
    const QFileInfo file(documentPath);
    // A file written after the copy holds a later text than the copy does.
    if (!file.exists() || newest.Written <= file.lastModified()) return std::nullopt;
  }
  return newest;
}

QList<TRecoveryCopy> TRecoveryStore::orphans(const QString& exceptPath) const {
  QList<TRecoveryCopy> result;
  for (TRecoveryCopy copy : copies()) {
    if (copy.Live || copy.Announced || copy.DocumentPath.isEmpty() ||
        copy.DocumentPath == exceptPath)
      continue;
    copy.FileGone = !QFileInfo::exists(copy.DocumentPath);
    if (copy.FileGone || !sameText(copy)) result.append(copy);
  }
  return result;
}

TRecoveryCopy TRecoveryStore::announce(const TRecoveryCopy& copy) const {
  TRecoveryCopy told = copy;
  told.File = copy.File.left(copy.File.size() - CopySuffix.size()) + OrphanSuffix;
  told.Announced = true;
  if (copy.Announced || !copy.File.endsWith(CopySuffix) || !rename(copy.File, told.File))
    return copy;
  return told;
}

void TRecoveryStore::prune(const QDateTime& now) const {
  const QDateTime limit = now.addDays(-KeepDays);
  for (const TRecoveryCopy& copy : copies()) {
    if (!copy.Live && copy.Written < limit) remove(copy.File);
  }
  // Half-written copies of editors that died while writing.
  const QDir dir(FFolder);
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
    if (info.fileName().contains(QStringLiteral(".tmp-")) &&
        info.lastModified() < now.addDays(-1))
      remove(info.absoluteFilePath());
  }
}
