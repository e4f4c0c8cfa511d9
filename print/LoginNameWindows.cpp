// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoginName.h"

#include <windows.h>

QString GetLoginName() {
  // The name is handed over in a buffer of 256 characters, its terminating zero included;
  // a longer name fails the call and leaves the name empty.
  wchar_t name[256];
  DWORD size = 256;
  if (!GetUserNameW(name, &size)) return {};
  return QString::fromWCharArray(name, int(wcsnlen(name, 256)));
}
