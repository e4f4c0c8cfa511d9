// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

class QPainter;

// Pictures of the tool bar and menu image list (imgLstButtons). They are drawn
// in code rather than loaded from files, so they share one outline weight,
// palette and top-left light, and come in 16x16 plus 32x32 for high-DPI screens.
enum ButtonImageIndex : int {
  imgOpenen = 0,            // yellow folder with a green arrow
  imgOpslaan = 1,           // floppy disk
  imgOpslaanAls = 2,        // floppy disk with a red sheet
  imgZoeken = 3,            // magnifying glass over a sheet
  imgAfdrukken = 4,         // printer
  imgControleerSyntax = 5,  // blue target with a red centre
  imgNieuw = 6,             // sheet with a pencil
  imgAfsluiten = 7,         // red cross
  imgKnippen = 8,           // scissors
  imgKopieeren = 9,         // two sheets
  imgPlakken = 10,          // clipboard with a sheet
  ButtonImageCount = 11
};

// The picture at `index` of imgLstButtons; a null icon when index is out of range.
// The disabled (greyed) look is derived from it by QIcon. With drawLater the picture is
// drawn when first shown, at the sizes asked for; without, at once at every size.
QIcon ButtonImage(int index, bool drawLater = true);

// The tool bar's extension button ("more buttons"), pointing along the bar: drawn like
// the rest, so that no picture file (and no image format plug-in) is read for it.
QIcon ToolBarExtensionImage(Qt::Orientation orientation);

// The main window's icon (16, 32 and 48 px): a code sheet with a lambda badge, drawn when
// it is first asked for.
QIcon ApplicationIcon();

// The application icon at size x size pixels, as the window shows it. The installed
// theme PNGs are made from this and the scalable SVG from PaintApplicationIcon, so the
// desktop's icon and the window's are one picture.
QImage ApplicationIconImage(int size);

// Paints the application icon on a 16x16 unit grid into any paint device.
void PaintApplicationIcon(QPainter& painter);
