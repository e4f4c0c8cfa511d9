#pragma once

// Expansion of the "$NAME$" macros in header and footer texts.

#include <QDateTime>
#include <QString>

struct TMacroValues {
  int PageNumber = 1;
  int PageCount = 1;
  QString Date;  // short date of the job's start
  QString Time;  // long time of the job's start
  QString Title;

  // Date and time of `moment` in the user's regional formats.
  static TMacroValues at(const QDateTime& moment);
};

// Replaces every known macro (name compared without regard to case) by its value. Text
// between two "$" that is not a macro stays as it is, and its closing "$" may open the
// next macro.
QString expandMacros(const QString& text, const TMacroValues& values);
