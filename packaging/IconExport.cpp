// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the application icon for the desktop's icon theme: one PNG per size, painted
// exactly as the window icon is, and a scalable SVG from the same painting code.
//
//   tolmar-icon-export OUTDIR NAME SIZE...
//
// gives OUTDIR/SIZExSIZE/apps/NAME.png for each SIZE and OUTDIR/scalable/apps/NAME.svg,
// the hicolor theme's layout.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <cstdio>

#include "ButtonImages.h"

namespace {

bool writePng(const QString& dir, const QString& name, int size)
{
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(size);
    return QDir().mkpath(folder)
           && ApplicationIconImage(size).save(folder + QLatin1Char('/') + name + ".png", "PNG");
}

bool writeSvg(const QString& dir, const QString& name)
{
    const QString folder = dir + QStringLiteral("/scalable/apps");
    if (!QDir().mkpath(folder))
        return false;
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setTitle(QStringLiteral("Tolmar Editor"));
    svg.setDescription(QStringLiteral("Tolmar Editor application icon"));
    svg.setSize(QSize(16, 16));
    svg.setViewBox(QRect(0, 0, 16, 16));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    PaintApplicationIcon(painter);
    if (!painter.end())
        return false;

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
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(text.toUtf8()) >= 0 && file.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTDIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    // Painting needs no display; the offscreen platform keeps the tool usable on a build
    // machine without one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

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
