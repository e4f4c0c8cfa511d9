// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdint>

// Full path of one of the stand-in validator libraries built for the tests.
inline QString fakeLibrary(const char* name) {
  return QStringLiteral(FAKE_LIB_DIR "/") + QLatin1String(name) + QStringLiteral(FAKE_LIB_SUFFIX);
}

// What the recorder library received on its last call. Read while a TVerbParser still
// holds the library, so this opens the loaded copy rather than a fresh one.
struct RecordedCall {
  int32_t lineCount = -1;
  bool areaWasNull = false;
  bool slotsWereNull = false;
  QByteArrayList lines;  // a null QByteArray for a null entry

  static RecordedCall read() {
    RecordedCall call;
#ifdef _WIN32
    // The module already loaded; no reference is taken, so none is given back.
    const HMODULE library = GetModuleHandleW(L"recorder.dll");
    if (!library) return call;
    const auto get = [library](const char* name) {
      return reinterpret_cast<void*>(GetProcAddress(library, name));
    };
#else
    const QByteArray path = fakeLibrary("recorder").toLocal8Bit();
    void* library = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!library) return call;
    const auto get = [library](const char* name) { return dlsym(library, name); };
#endif
    call.lineCount = reinterpret_cast<int32_t (*)()>(get("RecordedLineCount"))();
    call.areaWasNull = reinterpret_cast<int (*)()>(get("RecordedAreaWasNull"))() != 0;
    call.slotsWereNull = reinterpret_cast<int (*)()>(get("RecordedSlotsWereNull"))() != 0;
    const auto line = reinterpret_cast<const char* (*)(int32_t)>(get("RecordedLine"));
    for (int32_t i = 0; i < call.lineCount; ++i) {
      const char* text = line(i);
      call.lines.append(text ? QByteArray(text) : QByteArray());
    }
#ifndef _WIN32
    dlclose(library);
#endif
    return call;
  }
};

// The helper program and the arguments before the library path. The environment variable
// TOLMAR_TEST_HOST_WRAPPER (blank-separated) runs the helper under another program, such
// as valgrind.
struct HostCommand {
  QString program;
  QStringList leading;

  static HostCommand get() {
    QStringList words = QString::fromLocal8Bit(qgetenv("TOLMAR_TEST_HOST_WRAPPER"))
                            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    words.append(QStringLiteral(VALIDATOR_HOST));
    return {words.takeFirst(), words};
  }
};
