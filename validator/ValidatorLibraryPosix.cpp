// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValidatorLibrary.h"

#include <cstdlib>
#include <dlfcn.h>

namespace ValidatorLibrarySystem {

const char* FileName() { return "parser.so"; }

void* Open(const std::filesystem::path& path) {
  // RTLD_LOCAL keeps the library's symbols out of the way of everything else loaded.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* Entry(void* library, const char* name, int) { return dlsym(library, name); }

void Close(void* library) { dlclose(library); }

void ReleaseMessage(char* message) { std::free(message); }

}  // namespace ValidatorLibrarySystem
