// SPDX-License-Identifier: GPL-3.0-or-later
// The scalable icon is written by QSvgGenerator from the painting code of the window
// icon; a drawing feature that the generator drops or writes with another meaning (the
// miter limit, for one) would make the SVG differ from the PNGs and the window. Rendering
// the SVG again must give the PNG picture.

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include <algorithm>
#include <cstdlib>

class IconExportTest : public QObject {
  Q_OBJECT
private slots:
  void svgRendersAsThePng_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("16 px, the grid the picture is drawn on") << 16;
    QTest::newRow("48 px, a window icon size") << 48;
    QTest::newRow("256 px, the largest theme size") << 256;
  }

  void svgRendersAsThePng() {
    QFETCH(int, size);
    const QString dir = QStringLiteral(ICON_DIR);
    const QImage png = QImage(QStringLiteral("%1/%2x%2/apps/%3.png").arg(dir).arg(size).arg(APP_ID))
                           .convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!png.isNull());
    QSvgRenderer svg(QStringLiteral("%1/scalable/apps/%2.svg").arg(dir, APP_ID));
    QVERIFY(svg.isValid());
    QCOMPARE(svg.viewBox(), QRect(0, 0, 16, 16));

    QImage rendered(size, size, QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    {
      QPainter painter(&rendered);
      painter.setRenderHint(QPainter::Antialiasing);
      svg.render(&painter);
    }
    rendered = rendered.convertToFormat(QImage::Format_ARGB32);

    // Both are QPainter rasterisations of one picture: equal up to rounding.
    int worst = 0;
    QPoint worstAt;
    for (int y = 0; y < size; ++y) {
      const QRgb* a = reinterpret_cast<const QRgb*>(png.constScanLine(y));
      const QRgb* b = reinterpret_cast<const QRgb*>(rendered.constScanLine(y));
      for (int x = 0; x < size; ++x) {
        const int d =
            std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                      std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
        if (d > worst) {
          worst = d;
          worstAt = QPoint(x, y);
        }
      }
    }
    QVERIFY2(worst <= 2, qPrintable(QStringLiteral("the SVG differs from the PNG by %1 at (%2, %3)")
                                        .arg(worst)
                                        .arg(worstAt.x())
                                        .arg(worstAt.y())));
  }
};

QTEST_GUILESS_MAIN(IconExportTest)
#include "IconExportTest.moc"
