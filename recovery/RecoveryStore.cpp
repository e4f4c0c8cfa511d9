#include "RecoveryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Magic = QByteArrayLiteral("TOLMAR-RECOVERY 1\n");
const QString CopySuffix = QStringLiteral(".recovery");
const QString OrphanSuffix = QStringLiteral(".orphan");

// The start time of process pid in clock ticks since boot (field 22 of /proc/pid/stat),
// with its state; together with the pid it names one process, whatever pids are reused.
struct TProcessStart {
  bool Found = false;
  bool Zombie = false;
  QByteArray Start;
};

TProcessStart processStart(qint64 pid) {
  QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray stat = file.readAll();
  // The command name in parentheses may hold blanks and parentheses of its own.
  const qsizetype close = stat.lastIndexOf(')');
  if (close < 0) return {};
  const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
  if (fields.size() < 20) return {};
  return {true, fields[0] == "Z" || fields[0] == "X", fields[19]};
}

const QByteArray& ownStart() {
  static const QByteArray start = processStart(::getpid()).Start;
  return start;
}

// Whether the editor that named a copy file still runs.
bool writerRuns(const QString& fileName) {
  const QStringList parts = QFileInfo(fileName).completeBaseName().split(QLatin1Char('-'));
  if (parts.size() != 3) return false;
  bool ok = false;
  const qint64 pid = parts[0].toLongLong(&ok);
  if (!ok || pid <= 0) return false;
  if (pid == ::getpid()) return parts[1].toLatin1() == ownStart();
  const TProcessStart process = processStart(pid);
  if (process.Found) return !process.Zombie && process.Start == parts[1].toLatin1();
  // Without /proc: the pid alone tells it.
  return !QFileInfo::exists(QStringLiteral("/proc/self")) && ::kill(pid_t(pid), 0) == 0;
}

// The header of a copy: its document path; nothing when the file is not a copy.
std::optional<QString> readHeader(QFile& file) {
  if (file.read(Magic.size()) != Magic) return std::nullopt;
  QByteArray path = file.readLine();
  if (!path.endsWith('\n')) return std::nullopt;
  path.chop(1);
  return QFile::decodeName(QByteArray::fromPercentEncoding(path));
}

bool makeFolder(const QString& folder) {
  // Parents get the usual mode; the folder itself is private to the user.
  const QFileInfo info(folder);
  if (!QDir().mkpath(info.absolutePath())) return false;
  const QByteArray name = QFile::encodeName(folder);
  if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
  return ::chmod(name.constData(), 0700) == 0;
}

bool writeAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

// Whether a copy's file holds the copy's text: then nothing was lost.
bool sameText(const TRecoveryCopy& copy) {
  QFile file(copy.DocumentPath);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const std::optional<QByteArray> text = TRecoveryStore::readText(copy.File);
  return text && file.size() == text->size() && file.readAll() == *text;
}

}  // namespace

QString TRecoveryStore::DefaultFolder() {
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  if (base.isEmpty() || !QDir::isAbsolutePath(base))
    base = QDir::homePath() + QStringLiteral("/.local/state");
  return base + QStringLiteral("/tolmar-editor");
}

TRecoveryStore::TRecoveryStore(const QString& folder) : FFolder(folder) {}

QString TRecoveryStore::newCopyFile() const {
  static std::atomic<int> counter{0};
  return FFolder + QStringLiteral("/%1-%2-%3")
                       .arg(::getpid())
                       .arg(QString::fromLatin1(ownStart()))
                       .arg(++counter) +
         CopySuffix;
}

bool TRecoveryStore::write(const QString& file, const QString& documentPath,
                           const QByteArray& bytes) const {
  if (!makeFolder(FFolder)) return false;
  QByteArray temp = QFile::encodeName(file) + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const QByteArray header =
      Magic + QFile::encodeName(documentPath).toPercentEncoding("/") + '\n';
  // The copy is safe from power loss once it is renamed into place: synced first.
  bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, header) && writeAll(fd, bytes) &&
            ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.constData(), QFile::encodeName(file).constData()) == 0;
  if (!ok) ::unlink(temp.constData());
  return ok;
}

std::optional<QByteArray> TRecoveryStore::readText(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly) || !readHeader(f)) return std::nullopt;
  return f.readAll();
}

void TRecoveryStore::remove(const QString& file) {
  ::unlink(QFile::encodeName(file).constData());
}

bool TRecoveryStore::rename(const QString& from, const QString& to) {
  return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QList<TRecoveryCopy> TRecoveryStore::copies() const {
  QList<TRecoveryCopy> found;
  const QDir dir(FFolder);
  const QFileInfoList files =
      dir.entryInfoList({QLatin1Char('*') + CopySuffix, QLatin1Char('*') + OrphanSuffix},
                        QDir::Files | QDir::Hidden, QDir::Time);
  for (const QFileInfo& info : files) {
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) continue;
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
  for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.tmp-*")}, QDir::Files)) {
    if (info.lastModified() < now.addDays(-1)) remove(info.absoluteFilePath());
  }
}
