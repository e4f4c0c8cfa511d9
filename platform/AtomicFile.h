// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writing a file's new content without ever leaving it half written: the content goes to
// a new file beside it, reaches the disk, and only then takes the file's name. The one way
// the editor does so, for the document and its recovery copy alike. A POSIX and a Windows
// source.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace AtomicFile {

// Stands in for the system's write call in tests (to make it fail): POSIX write(2)'s
// contract, on a file descriptor (on Windows a C runtime descriptor of the handle).
using TWriteFunction = std::function<long(int fd, const char* data, long size)>;

enum class TAccess {
  // A file replaced keeps its permissions and, where allowed, its owner (POSIX), or its
  // attributes, access list and creation time (Windows); a new one gets the usual ones.
  KeepOld,
  // Readable and writable by the user alone, whatever the file had before.
  UserAlone,
};

// A failure: errno, or on Windows GetLastError(); `Errno` also on Windows when it comes
// from a TWriteFunction.
struct TError {
  int System = 0;
  int Errno = 0;
  explicit operator bool() const { return System != 0 || Errno != 0; }
};

struct TRequest {
  QString File;             // the name the new content takes (a link is not followed here)
  QString TempPrefix;       // the new file's name, in the same folder, starts so
  QList<QByteArray> Parts;  // the content, one part after the other
  TAccess Access = TAccess::KeepOld;
  TWriteFunction Write;  // empty: the system's own
  // Called with the new file's descriptor (POSIX) or HANDLE (Windows) once its content
  // is on disk, before it takes the name.
  std::function<void(qintptr)> OnDisk;
};

struct TResult {
  TError Error;
  // False when the failure came before the new file was made (nothing was written).
  bool Made = false;
  // Windows: the new content, complete, is kept under this name when the old file left
  // its name but the new content could not take it (it is then all there is of the
  // file), or when another program holds the file so that only writing into it is left,
  // and that failed (the file then keeps its old content).
  QString LeftAt;
  bool ok() const { return !Error; }
};

// On failure nothing is left beside the file (but LeftAt) and the file is as it was. On
// Windows a file that another program holds open without delete sharing (but sharing
// writing) gets its new content written into it, after a moment's retry of the replace.
TResult Write(const TRequest& request);

// Writes all of `bytes` at the file's position (a descriptor, or a HANDLE on Windows). A
// write that takes nothing counts as a full disk.
TError WriteAll(qintptr file, const QByteArray& bytes, const TWriteFunction& write = {});

// Creates the folder (and its parents) if needed and makes it the user's alone, as the
// files written into it with TAccess::UserAlone are.
bool MakePrivateFolder(const QString& folder);

}  // namespace AtomicFile
