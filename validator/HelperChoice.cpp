// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelperChoice.h"

#include "ProgramFolder.h"

#include <QFile>

#include <cstdint>
#include <cstring>

namespace {

uint32_t little32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

}  // namespace

TLibraryMachine LibraryMachine(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return TLibraryMachine::Unknown;
  // The DOS header starts with "MZ" and holds the offset of the PE header at 0x3C; the
  // PE header starts with "PE\0\0", followed by the 16-bit machine field.
  const QByteArray dos = file.read(0x40);
  if (dos.size() < 0x40 || !dos.startsWith("MZ")) return TLibraryMachine::Unknown;
  const uint32_t offset = little32(dos.constData() + 0x3C);
  if (offset > (1u << 20) || !file.seek(offset)) return TLibraryMachine::Unknown;
  const QByteArray pe = file.read(6);
  if (pe.size() < 6 || std::memcmp(pe.constData(), "PE\0\0", 4) != 0)
    return TLibraryMachine::Unknown;
  const auto* b = reinterpret_cast<const unsigned char*>(pe.constData());
  switch (uint16_t(b[4] | b[5] << 8)) {
    case 0x014C: return TLibraryMachine::X86;
    case 0x8664: return TLibraryMachine::X64;
    default: return TLibraryMachine::OtherPe;
  }
}

QString HelperPathFor(const QString& folder, const QString& libraryPath) {
  const QString helper32 = folder + ProgramFileName(QString::fromLatin1(Helper32BaseName));
  if (LibraryMachine(libraryPath) == TLibraryMachine::X86 && QFile::exists(helper32))
    return helper32;
  return folder + ProgramFileName(QString::fromLatin1(HelperBaseName));
}
