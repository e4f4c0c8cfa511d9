// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoginName.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {
// The name is handed over in a buffer of this many characters, its terminating zero included.
constexpr std::size_t kNameBufferSize = 256;
}  // namespace

QString loginNameOf(unsigned int uid) {
  long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> record(hint > 0 ? std::size_t(hint) : 1024);
  passwd entry{};
  passwd* found = nullptr;
  int rc;
  while ((rc = getpwuid_r(uid_t(uid), &entry, record.data(), record.size(), &found)) == ERANGE &&
         record.size() < (std::size_t(1) << 20))
    record.resize(record.size() * 2);
  if (rc != 0 || !found || !found->pw_name) return {};

  const std::size_t length = std::strlen(found->pw_name);
  if (length + 1 > kNameBufferSize) return {};
  return QString::fromLocal8Bit(found->pw_name, qsizetype(length));
}

QString GetLoginName() { return loginNameOf(geteuid()); }
