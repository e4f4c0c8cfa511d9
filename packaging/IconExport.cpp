// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the application icon for the desktop's icon theme: one PNG per size, painted
// exactly as the window icon is, and a scalable SVG from the same painting code.
//
//   tolmar-icon-export OUTDIR NAME SIZE...
//
// gives OUTDIR/SIZExSIZE/apps/NAME.png for each SIZE and OUTDIR/scalable/apps/NAME.svg,
// the hicolor theme's layout. The Windows programs' icons come from the same code:
//
//   tolmar-icon-export --ico OUTDIR
//
// gives OUTDIR/tolmar-editor.ico (the program) and OUTDIR/moo-document.ico (a .moo file),
// kept in packaging/windows/ for the cross build, which cannot run this tool.

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <cstdio>
#include <functional>

#include "ButtonImages.h"

namespace {

bool writePng(const QString& dir, const QString& name, int size) {
  const QString folder = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(size);
  return QDir().mkpath(folder) &&
         ApplicationIconImage(size).save(folder + QLatin1Char('/') + name + ".png", "PNG");
}

bool writeSvg(const QString& dir, const QString& name) {
  const QString folder = dir + QStringLiteral("/scalable/apps");
  if (!QDir().mkpath(folder)) return false;
  QBuffer buffer;
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setTitle(QStringLiteral("Tolmar Editor"));
  svg.setDescription(QStringLiteral("Tolmar Editor application icon"));
  svg.setSize(QSize(16, 16));
  svg.setViewBox(QRect(0, 0, 16, 16));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  PaintApplicationIcon(painter);
  if (!painter.end()) return false;

  // The generator gives the picture's size in millimetres; icon themes expect pixels.
  QString text = QString::fromUtf8(buffer.data());
  text.replace(QRegularExpression(QStringLiteral(R"(<svg width="[^"]*" height="[^"]*")")),
               QStringLiteral(R"(<svg width="16" height="16")"));
  // It also copies the pen's miter limit as it is, but QPainter measures a miter from the
  // join point and SVG across the whole join, twice as far: without doubling, the sheet's
  // sharp corners would be cut off in the SVG.
  static const QRegularExpression miter(QStringLiteral(R"re(stroke-miterlimit="([0-9.]+)")re"));
  QString fixed;
  qsizetype done = 0;
  for (const QRegularExpressionMatch& m : miter.globalMatch(text)) {
    fixed += text.mid(done, m.capturedStart() - done);
    fixed += QStringLiteral(R"(stroke-miterlimit="%1")").arg(m.captured(1).toDouble() * 2);
    done = m.capturedEnd();
  }
  text = fixed + text.mid(done);
  QFile file(folder + QLatin1Char('/') + name + ".svg");
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0 &&
         file.flush();
}

// The sizes Windows asks a program's icon for (Explorer's views, the task bar, 150% and
// 200% scaling).
const QList<int> kWindowsIconSizes{16, 20, 24, 32, 40, 48, 64, 256};

// A .moo file: a sheet with a folded corner, the program's picture in its lower half.
QImage documentIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 16.0, size / 16.0);
  QPainterPath sheet;
  sheet.moveTo(2.5, 0.5);
  sheet.lineTo(10.0, 0.5);
  sheet.lineTo(13.5, 4.0);
  sheet.lineTo(13.5, 15.5);
  sheet.lineTo(2.5, 15.5);
  sheet.closeSubpath();
  // One pixel wide at 16 px, half a pixel's worth of the sheet at the larger sizes.
  const QPen edge(QColor(0x60, 0x60, 0x60), size <= 32 ? 16.0 / size : 0.5);
  p.setPen(edge);
  p.setBrush(Qt::white);
  p.drawPath(sheet);
  QPainterPath fold;
  fold.moveTo(10.0, 0.5);
  fold.lineTo(10.0, 4.0);
  fold.lineTo(13.5, 4.0);
  p.setBrush(QColor(0xdd, 0xdd, 0xdd));
  p.drawPath(fold);
  p.translate(4.0, 6.0);
  p.scale(9.0 / 16.0, 9.0 / 16.0);
  PaintApplicationIcon(p);
  return image;
}

// An icon file of PNG images, one per size, as Windows reads them since Vista.
bool writeIco(const QString& path, const std::function<QImage(int)>& paint) {
  QList<QByteArray> pngs;
  for (int size : kWindowsIconSizes) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !paint(size).save(&buffer, "PNG")) return false;
    pngs.append(png);
  }
  QByteArray ico;
  QDataStream out(&ico, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint16(0) << quint16(1) << quint16(pngs.size());
  quint32 offset = 6 + 16 * quint32(pngs.size());
  for (qsizetype i = 0; i < pngs.size(); ++i) {
    const int size = kWindowsIconSizes[i];
    // Width and height 0 stand for 256.
    out << quint8(size % 256) << quint8(size % 256) << quint8(0) << quint8(0) << quint16(1)
        << quint16(32) << quint32(pngs[i].size()) << offset;
    offset += quint32(pngs[i].size());
  }
  for (const QByteArray& png : pngs) out.writeRawData(png.constData(), int(png.size()));
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(ico) == ico.size() &&
         file.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool ico = argc == 3 && QByteArray(argv[1]) == "--ico";
  if (argc < 4 && !ico) {
    std::fprintf(stderr, "usage: %s OUTDIR NAME SIZE...\n       %s --ico OUTDIR\n", argv[0],
                 argv[0]);
    return 2;
  }
  // Painting needs no display; the offscreen platform keeps the tool usable on a build
  // machine without one.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);

  if (ico) {
    const QString dir = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(dir) || !writeIco(dir + "/tolmar-editor.ico", ApplicationIconImage) ||
        !writeIco(dir + "/moo-document.ico", documentIconImage)) {
      std::fprintf(stderr, "cannot write the icon files into %s\n", argv[2]);
      return 1;
    }
    return 0;
  }

  const QString dir = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  for (int i = 3; i < argc; ++i) {
    bool ok = false;
    const int size = QByteArray(argv[i]).toInt(&ok);
    if (!ok || size <= 0 || !writePng(dir, name, size)) {
      std::fprintf(stderr, "cannot write the %s px icon into %s\n", argv[i], argv[1]);
      return 1;
    }
  }
  if (!writeSvg(dir, name)) {
    std::fprintf(stderr, "cannot write the scalable icon into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
