// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValidatorLibrary.h"

#include <QFile>

#include <cstdlib>
#include <dlfcn.h>

QString ValidatorLibraryFileName() { return QStringLiteral("parser.so"); }

void* OpenValidatorLibrary(const QString& path, QString* error) {
  // RTLD_LOCAL keeps the library's symbols out of the way of everything else loaded.
  void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!library && error) {
    const char* reason = dlerror();
    *error = reason ? QString::fromLocal8Bit(reason) : QString();
  }
  return library;
}

void* ValidatorLibraryEntry(void* library, const char* name, int) { return dlsym(library, name); }

void CloseValidatorLibrary(void* library) { dlclose(library); }

void ReleaseValidatorMessage(char* message) { std::free(message); }
