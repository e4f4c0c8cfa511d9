// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileStamp.h"

#include <QDir>

#include <windows.h>

TFileStamp FileStampOfHandle(void* handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(static_cast<HANDLE>(handle), &info)) return {};
  TFileStamp stamp;
  stamp.Exists = true;
  stamp.Regular = GetFileType(static_cast<HANDLE>(handle)) == FILE_TYPE_DISK &&
                  !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  stamp.Device = info.dwVolumeSerialNumber;
  stamp.Inode = uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  stamp.Size = int64_t(uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow);
  // 100-nanosecond ticks since 1601, counted from 1970 as on POSIX systems: ticks since
  // 1601 in nanoseconds would overflow 64 bits.
  constexpr int64_t TicksTo1970 = 116444736000000000;
  const uint64_t ticks =
      uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32 | info.ftLastWriteTime.dwLowDateTime;
  stamp.ModifiedNs = (int64_t(ticks) - TicksTo1970) * 100;
  return stamp;
}

TFileStamp FileStampOf(const QString& path) {
  // Opened for no access and shared in every way, so that nobody's open file is disturbed;
  // backup semantics let a folder be opened too. Symbolic links are followed.
  const HANDLE h = CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  const TFileStamp stamp = FileStampOfHandle(h);
  CloseHandle(h);
  return stamp;
}
