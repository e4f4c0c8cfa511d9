// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Expansion of the "$NAME$" macros in header and footer texts.

#include <QDateTime>
#include <QLocale>
#include <QString>

struct TMacroValues {
  int PageNumber = 1;
  int PageCount = 1;
  QString Date;  // short date of the job's start
  QString Time;  // long time of the job's start
  QString Title;

  // Date and time of `moment` in the regional formats of `locale` (the user's): the short
  // date, and the long time without a time-zone name.
  static TMacroValues at(const QDateTime& moment, const QLocale& locale = QLocale::system());
};

// A time format without its time-zone part ("t" outside quotes) and the blanks before it.
QString TimeFormatWithoutZone(const QString& format);

// Replaces every known macro (name compared without regard to case) by its value. Text
// between two "$" that is not a macro stays as it is, and its closing "$" may open the
// next macro.
QString expandMacros(const QString& text, const TMacroValues& values);
