// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostChannel.h"

#include "WriteAll.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

namespace {

HANDLE gIn = INVALID_HANDLE_VALUE;
HANDLE gOut = INVALID_HANDLE_VALUE;

// A private, non-inheritable copy of a standard handle, which outlives the C runtime's
// descriptor for it.
HANDLE keep(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  HANDLE copy = INVALID_HANDLE_VALUE;
  if (h == INVALID_HANDLE_VALUE || h == nullptr ||
      !DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    return INVALID_HANDLE_VALUE;
  return copy;
}

// A fault in the library that nothing caught ends the helper at once with the fault's
// code: no error-report window, no debugger waiting for someone to attach. The editor sees
// its pipe close and tells the user that the library crashed.
LONG WINAPI endOnFault(EXCEPTION_POINTERS* fault) {
  TerminateProcess(GetCurrentProcess(), fault->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

bool OpenHostChannel() {
  // The editor ends this process through a job object (ChildTie.h), so nothing is needed
  // here for that.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(endOnFault);
  gIn = keep(STD_INPUT_HANDLE);
  gOut = keep(STD_OUTPUT_HANDLE);
  if (gIn == INVALID_HANDLE_VALUE || gOut == INVALID_HANDLE_VALUE) return false;

  // Standard input reads nothing; standard output goes where standard error goes (or
  // nowhere), both for the system's handles and the C runtime's descriptors.
  const int null = _open("NUL", _O_RDWR | _O_BINARY);
  if (null < 0) return false;
  _dup2(null, 0);
  if (_dup2(2, 1) != 0) _dup2(null, 1);
  _close(null);
  SetStdHandle(STD_INPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(0)));
  SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(1)));
  return true;
}

long ReadHostChannel(char* buffer, long size) {
  DWORD n = 0;
  if (ReadFile(gIn, buffer, DWORD(size), &n, nullptr)) return long(n);
  // The editor closed its end of the pipe.
  return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

bool WriteHostChannel(const char* data, long size) {
  const auto writeSome = [](const char* p, size_t n) -> long long {
    DWORD written = 0;
    return WriteFile(gOut, p, DWORD(n < (1u << 30) ? n : (1u << 30)), &written, nullptr)
               ? (long long)written
               : -1;
  };
  return WriteAll(data, size_t(size), writeSome, [] { return false; }) == TWriteAllResult::Written;
}
