// SPDX-License-Identifier: GPL-3.0-or-later
// Notices of the main window in its status bar, made known through the announcer so that
// screen readers hear them too: what the editor left out of a typed or pasted text.

#include <QStringList>

#include "Announcer.h"
#include "Main.h"

void TfrmMain::ShowRefusedCharacters(const QString& characters) {
  QStringList named;
  for (const char32_t c : characters.toUcs4()) {
    named.append(
        QStringLiteral("\u201C%1\u201D (U+%2)")
            .arg(QString::fromUcs4(&c, 1),
                 QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
  }
  FAnnouncer->announce(
      QStringLiteral("%1 %2 niet ingevoegd: de code kan alleen de 256 tekens van Latin-1 bevatten")
          .arg(named.size() == 1 ? QStringLiteral("Teken") : QStringLiteral("Tekens"),
               named.join(QStringLiteral(", "))),
      StatusMessageMs);
}
