// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include "SystemFonts.h"

QFont UserInterfaceFont() {
  // Only an installed face counts, not one the system would put in its place; looking at
  // the list of faces asks for no font.
  const QString wanted = QStringLiteral("MS Sans Serif");
  QFont font(QFontDatabase::families().contains(wanted, Qt::CaseInsensitive) ? wanted
                                                                             : SansSerifFamily());
  font.setPixelSize(11);
  // Font substitution would show some other face under the old name, and not always a
  // sans serif one: name the face that the system's sans serif family stands for. Its own
  // name then finds it at once wherever the window's font is asked for, and the face found
  // for the generic name (asked for without a style hint, as the widgets ask) serves them.
  const QString family = font.family() == wanted ? wanted : QFontInfo(font).family();
  // The face named, and no style hint: the hint only served to find it. Every widget
  // takes this font, and a hint set on it would also go with the fonts they paint text in
  // (the editor's styles among them) and make each of those a font of its own beside the
  // one the widget measured its text in, loaded and rendered a second time.
  QFont named(family);
  named.setPixelSize(11);
  return named;
}
