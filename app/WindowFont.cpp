// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

QFont UserInterfaceFont() {
  // Only an installed face counts, not one the system would put in its place; looking at
  // the list of faces asks for no font.
  const QString wanted = QStringLiteral("MS Sans Serif");
  QFont font(QFontDatabase::families().contains(wanted, Qt::CaseInsensitive)
                 ? wanted
                 : QStringLiteral("sans-serif"));
  font.setPixelSize(11);
  font.setStyleHint(QFont::SansSerif);
  // Font substitution would show some other face under the old name, and not always a
  // sans serif one: name the face that the generic "sans-serif" stands for. Its own name
  // then finds it at once wherever the window's font is asked for.
  if (font.family() != wanted) font.setFamily(QFontInfo(font).family());
  return font;
}
