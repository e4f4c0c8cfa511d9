// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the editor remembers of its file on disk, to notice when another program has
// changed it: which file it is (device and inode, or on Windows volume serial number and
// file index: a replaced file is another one), its size and its modification time.

#include <QString>

#include <cstdint>

struct stat;

struct TFileStamp {
  bool Exists = false;
  bool Regular = false;  // a plain file (not a FIFO, device or folder)
  uint64_t Device = 0;
  uint64_t Inode = 0;
  int64_t Size = 0;
  int64_t ModifiedNs = 0;

  friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};

// From what stat(2) tells (POSIX systems only).
TFileStamp FileStampOf(const struct stat& st);

// From an open file's handle (Windows only): volume serial number and file index, size and
// last-write time, as GetFileInformationByHandle tells them.
TFileStamp FileStampOfHandle(void* handle);

// The stamp of the file at path now, following symbolic links; Exists is false when
// there is nothing there.
TFileStamp FileStampOf(const QString& path);
