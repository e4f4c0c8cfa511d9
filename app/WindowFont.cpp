// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFont.h"

#include <QFontInfo>

QFont UserInterfaceFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  font.setStyleHint(QFont::SansSerif);
  if (QFontInfo(font).family().compare(font.family(), Qt::CaseInsensitive) == 0) return font;
  // Not installed. Font substitution would show some other face under the old name, and
  // not always a sans serif one: name the face that the generic "sans-serif" stands for.
  QFont sans(QStringLiteral("sans-serif"));
  sans.setPixelSize(11);
  sans.setStyleHint(QFont::SansSerif);
  sans.setFamily(QFontInfo(sans).family());
  return sans;
}
