// SPDX-License-Identifier: GPL-3.0-or-later
// Holds a file open as a MOO client that polls it may: reading and writing shared, deleting
// not. Prints "held" once the file is open; when its standard input ends, prints the
// file's content as read through its own handle, and exits.
#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const HANDLE h =
      CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  _setmode(_fileno(stdout), _O_BINARY);
  std::fputs("held\n", stdout);
  std::fflush(stdout);
  while (std::fgetc(stdin) != EOF) {
  }
  LARGE_INTEGER zero{};
  SetFilePointerEx(h, zero, nullptr, FILE_BEGIN);
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n > 0) {
    std::fwrite(buffer, 1, n, stdout);
  }
  CloseHandle(h);
  return 0;
}
