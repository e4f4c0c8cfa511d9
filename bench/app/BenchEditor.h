// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window benchmarks share: the editor as the window holds a MOO verb (colouring
// and the editing aids on), and the process's memory as Linux tells it.

#include <QByteArray>
#include <QFile>

#include <cstring>
#include <optional>

#include "MooEditAids.h"
#include "SynEdit.h"
#include "SynHighlighterLambdaMOO.h"

// The resident memory now ("VmRSS:") and at its peak since the last ResetPeak ("VmHWM:"),
// in MB.
inline double StatusMb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ')[0].toDouble() / 1024.0;
  }
  return 0;
}

inline void ResetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

// An editor of the window's size with the MOO colouring and aids, shown.
struct TBenchEditor {
  TBenchEditor() {
    Edit.resize(800, 600);
    Edit.setHighlighter(&Highlighter);
    // Attached with the colouring, as the window does.
    Aids.emplace(Edit.view());
    Edit.show();
  }
  TSynLambdaMOOSyn Highlighter;
  TSynEdit Edit;
  std::optional<TMooEditAids> Aids;
};
