// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValidatorLibrary.h"

#include <windows.h>

#include <string>

namespace ValidatorLibrarySystem {

const char* FileName() { return "parser.dll"; }

void* Open(const std::filesystem::path& path, std::string* error) {
  // With a full path and LOAD_WITH_ALTERED_SEARCH_PATH, the library's own dependencies are
  // looked for in its folder first, and nothing is taken from the current folder. A file
  // that is not a library must fail quietly, without the system's error box.
  std::filesystem::path native = path;
  native.make_preferred();
  DWORD oldMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
  HMODULE module = LoadLibraryExW(native.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const DWORD code = module ? 0 : GetLastError();
  SetThreadErrorMode(oldMode, nullptr);
  if (!module && error) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0,
        nullptr);
    std::string reason = length ? std::string(text, length) : "error " + std::to_string(code);
    while (!reason.empty() &&
           (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
      reason.pop_back();
    *error = reason;
    LocalFree(text);
  }
  return reinterpret_cast<void*>(module);
}

void* Entry(void* library, const char* name, int argumentBytes) {
  // The plain name, then the decorated stdcall names: "_name@bytes" as Microsoft's
  // compilers export it, "name@bytes" as GCC's do.
  const HMODULE module = static_cast<HMODULE>(library);
  const std::string plain(name);
  const std::string suffix = '@' + std::to_string(argumentBytes);
  const std::string microsoft = '_' + plain + suffix;
  for (const std::string& candidate : {plain, microsoft, plain + suffix}) {
    if (FARPROC entry = GetProcAddress(module, candidate.c_str()))
      return reinterpret_cast<void*>(entry);
  }
  return nullptr;
}

void Close(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

void ReleaseMessage(char* message) { LocalFree(message); }

}  // namespace ValidatorLibrarySystem
