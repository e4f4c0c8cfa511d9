// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileStamp.h"

#include <QFile>

#include <sys/stat.h>

// Turns what stat(2) reports into a stamp. A path is looked up through symbolic links, and any
// failure there gives the empty stamp, whose Exists is false.
TFileStamp FileStampOf(const struct stat& st) {
  TFileStamp stamp;
  stamp.Exists = true;
  stamp.Regular = S_ISREG(st.st_mode);
  stamp.Device = uint64_t(st.st_dev);
  stamp.Inode = uint64_t(st.st_ino);
  stamp.Size = int64_t(st.st_size);
  stamp.ModifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

TFileStamp FileStampOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return FileStampOf(st);
}
