// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValidatorLibrary.h"

#include <cstdlib>
#include <dlfcn.h>

namespace ValidatorLibrarySystem {

const char* FileName() { return "parser.so"; }

void* Open(const std::filesystem::path& path, std::string* error) {
  // RTLD_LOCAL keeps the library's symbols out of the way of everything else loaded.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library && error) {
    const char* reason = dlerror();
    *error = reason ? reason : "";
  }
  return library;
}

void* Entry(void* library, const char* name, int) { return dlsym(library, name); }

void Close(void* library) { dlclose(library); }

void ReleaseMessage(char* message) { std::free(message); }

}  // namespace ValidatorLibrarySystem
