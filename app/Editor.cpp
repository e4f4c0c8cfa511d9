// SPDX-License-Identifier: GPL-3.0-or-later
// Tolmar Editor: the external code editor of a LambdaMOO world. A MOO client starts it
// with the path of a verb file; the arguments joined with blanks form that path.

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include "Main.h"
#include "ProgramArguments.h"

int main(int argc, char* argv[]) {
  // Every argument belongs to the path: QApplication sees only the program's name, so a
  // file named like one of its options ("-style", "-reverse") opens and changes nothing.
  const QStringList args = ProgramArguments(argc, argv);
  int qtArgc = 1;

  QApplication app(qtArgc, argv);
  QApplication::setApplicationName(QStringLiteral("Tolmar Editor"));
  // Lets the desktop match the window to its desktop entry (and icon) under Wayland too.
  QApplication::setDesktopFileName(QStringLiteral(TOLMAR_APP_ID));

  // Standard buttons and dialogs in Dutch (Ja/Nee/Annuleren).
  QTranslator qtTranslator;
  if (qtTranslator.load(QStringLiteral("qtbase_nl"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTranslator);
  }

  TfrmMain window(args);
  window.move(window.screen()->availableGeometry().center() - window.rect().center());
  window.show();
  window.OfferRecoveryCopies();
  return app.exec();
}
