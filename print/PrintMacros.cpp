// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintMacros.h"

#include <QLocale>

#include <optional>

// Supplies the values for the macros in header and footer texts and puts them in place.
// TMacroValues::at formats date and time once from a single moment, using the time format with its
// zone removed; expandMacros then looks up each name between two "$" signs. Page numbers and title
// keep their defaults until the caller sets them.
QString TimeFormatWithoutZone(const QString& format) {
  QString out;
  bool quoted = false;
  for (const QChar c : format) {
    // A doubled quote toggles twice and so leaves the state unchanged.
    if (c == QLatin1Char('\'')) quoted = !quoted;
    // "HH:mm:ss t" becomes "HH:mm:ss"; a "t" inside quotes is literal text and stays.
    if (!quoted && c == QLatin1Char('t')) {
      while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
      continue;
    }
    out += c;
  }
  return out.trimmed();
}

TMacroValues TMacroValues::at(const QDateTime& moment, const QLocale& locale) {
  TMacroValues v;
  v.Date = locale.toString(moment.date(), QLocale::ShortFormat);
  v.Time =
      locale.toString(moment.time(), TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat)));
  return v;
}

namespace {

// No value means an unknown name, which differs from a known macro whose value is empty, such as
// an unset title.
std::optional<QString> macroValue(QStringView name, const TMacroValues& v) {
  auto is = [name](const char* macro) {
    return name.compare(QLatin1String(macro), Qt::CaseInsensitive) == 0;
  };
  if (is("PAGENUM")) return QString::number(v.PageNumber);
  if (is("PAGECOUNT")) return QString::number(v.PageCount);
  if (is("DATE")) return v.Date;
  if (is("TIME")) return v.Time;
  if (is("DATETIME")) return v.Date + QLatin1Char(' ') + v.Time;
  if (is("TIMEDATE")) return v.Time + QLatin1Char(' ') + v.Date;
  if (is("TITLE")) return v.Title;
  return std::nullopt;
}

}  // namespace

QString expandMacros(const QString& text, const TMacroValues& values) {
  QString out;
  out.reserve(text.size());
  qsizetype pos = 0;
  // In "5$ x$DATE$" the name " x" is unknown, so "5$ x" is kept and the second "$" opens DATE.
  // Inserted values are not scanned again, and an unpaired "$" ends the loop and is copied with
  // the rest.
  while (pos < text.size()) {
    const qsizetype open = text.indexOf(QLatin1Char('$'), pos);
    const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('$'), open + 1);
    if (close < 0) break;
    out += QStringView(text).sliced(pos, open - pos);
    if (auto value = macroValue(QStringView(text).sliced(open + 1, close - open - 1), values)) {
      out += *value;
      pos = close + 1;
    } else {
      // Not a macro: keep the opening "$" and the name; the closing "$" is looked at again.
      out += QStringView(text).sliced(open, close - open);
      pos = close;
    }
  }
  out += QStringView(text).sliced(pos);
  return out;
}
