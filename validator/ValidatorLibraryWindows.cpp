// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValidatorLibrary.h"

#include <QDir>

#include <windows.h>

#include <string>

QString ValidatorLibraryFileName() { return QStringLiteral("parser.dll"); }

void* OpenValidatorLibrary(const QString& path, QString* error) {
  // With a full path and LOAD_WITH_ALTERED_SEARCH_PATH, the library's own dependencies are
  // looked for in its folder first, and nothing is taken from the current folder. A file
  // that is not a library must fail quietly, without the system's error box.
  const QString native = QDir::toNativeSeparators(path);
  DWORD oldMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
  HMODULE module = LoadLibraryExW(reinterpret_cast<const wchar_t*>(native.utf16()), nullptr,
                                  LOAD_WITH_ALTERED_SEARCH_PATH);
  const DWORD code = module ? 0 : GetLastError();
  SetThreadErrorMode(oldMode, nullptr);
  if (!module && error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    *error = length ? QString::fromWCharArray(text, int(length)).trimmed()
                    : QStringLiteral("fout %1").arg(code);
    LocalFree(text);
  }
  return reinterpret_cast<void*>(module);
}

void* ValidatorLibraryEntry(void* library, const char* name, int argumentBytes) {
  // The plain name, then the decorated stdcall names: "_name@bytes" as Microsoft's
  // compilers export it, "name@bytes" as GCC's do.
  const HMODULE module = static_cast<HMODULE>(library);
  const std::string suffix = "@" + std::to_string(argumentBytes);
  for (const std::string& candidate :
       {std::string(name), "_" + std::string(name) + suffix, std::string(name) + suffix}) {
    if (FARPROC entry = GetProcAddress(module, candidate.c_str()))
      return reinterpret_cast<void*>(entry);
  }
  return nullptr;
}

void CloseValidatorLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

void ReleaseValidatorMessage(char* message) { LocalFree(message); }
