// SPDX-License-Identifier: GPL-3.0-or-later
#include "ButtonImages.h"

#include <QIconEngine>
#include <QImage>
#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QRadialGradient>
#include <QTransform>

#include <array>
#include <initializer_list>
#include <limits>

// Every picture is drawn on a 16x16 grid and scaled for larger sizes. Outlines
// are 1 unit wide and run through pixel centres (n + 0.5) so that they stay crisp
// at 16 px and at integer multiples of it. Fills are gradients from a light
// top-left to a darker bottom-right, matching a light source at the top-left.

namespace {

// A fill gradient (light -> dark) and the darker colour of its outline.
struct Material {
  QColor light;
  QColor dark;
  QColor edge;
};

const Material kPaper{QColor(0xff, 0xff, 0xff), QColor(0xd8, 0xde, 0xe8), QColor(0x5a, 0x64, 0x76)};
const Material kRedPaper{QColor(0xff, 0xb0, 0xa0), QColor(0xe0, 0x4c, 0x3a),
                         QColor(0x86, 0x1c, 0x12)};
const Material kFolder{QColor(0xff, 0xe4, 0x80), QColor(0xe6, 0xa2, 0x20),
                       QColor(0x8a, 0x5a, 0x06)};
const Material kFolderInside{QColor(0xe6, 0xa2, 0x20), QColor(0xc8, 0x8a, 0x18),
                             QColor(0x8a, 0x5a, 0x06)};
const Material kGreen{QColor(0x8a, 0xe0, 0x64), QColor(0x2a, 0x94, 0x22), QColor(0x16, 0x56, 0x12)};
const Material kBlue{QColor(0x74, 0xa8, 0xf0), QColor(0x22, 0x54, 0xae), QColor(0x12, 0x2e, 0x6a)};
const Material kRed{QColor(0xff, 0x84, 0x6c), QColor(0xc8, 0x1e, 0x12), QColor(0x74, 0x0e, 0x08)};
const Material kMetal{QColor(0xf6, 0xf8, 0xfa), QColor(0x9c, 0xa4, 0xb0), QColor(0x48, 0x50, 0x5c)};
const Material kSteel{QColor(0xf0, 0xf2, 0xf6), QColor(0x86, 0x8e, 0x9c), QColor(0x30, 0x36, 0x40)};
const Material kWood{QColor(0xe4, 0xb0, 0x6c), QColor(0x9c, 0x60, 0x26), QColor(0x58, 0x32, 0x0e)};
const Material kDark{QColor(0x6a, 0x6e, 0x78), QColor(0x26, 0x28, 0x2e), QColor(0x12, 0x12, 0x16)};

const QColor kTextLine(0x9a, 0xa6, 0xba);

// The rectangle whose 1-unit outline covers pixel columns x0..x1 and rows y0..y1.
QRectF cells(int x0, int y0, int x1, int y1) {
  return QRectF(x0 + 0.5, y0 + 0.5, x1 - x0, y1 - y0);
}

QPen edgePen(const Material& m) {
  QPen pen(m.edge, 1.0);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

QBrush litBrush(const QRectF& r, const Material& m) {
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0.0, m.light);
  g.setColorAt(1.0, m.dark);
  return g;
}

void fillShape(QPainter& p, const QPainterPath& path, const Material& m) {
  p.setPen(edgePen(m));
  p.setBrush(litBrush(path.boundingRect(), m));
  p.drawPath(path);
}

// A horizontal 1-unit line over pixel row y, columns x0..x1 inclusive.
void hLine(QPainter& p, int x0, int x1, int y, const QColor& c) {
  p.fillRect(QRectF(x0, y, x1 - x0 + 1, 1), c);
}

// A sheet of paper on pixels x0..x1, y0..y1 with a folded top-right corner and,
// unless `ink` is invalid, lines of text in that colour.
void drawSheet(QPainter& p, int x0, int y0, int x1, int y1, const Material& m = kPaper,
               const QColor& ink = kTextLine) {
  const int fold = 3;
  const QRectF r = cells(x0, y0, x1, y1);
  QPainterPath body;
  body.moveTo(r.left(), r.top());
  body.lineTo(r.right() - fold, r.top());
  body.lineTo(r.right(), r.top() + fold);
  body.lineTo(r.right(), r.bottom());
  body.lineTo(r.left(), r.bottom());
  body.closeSubpath();
  fillShape(p, body, m);

  QPainterPath ear;
  ear.moveTo(r.right() - fold, r.top());
  ear.lineTo(r.right() - fold, r.top() + fold);
  ear.lineTo(r.right(), r.top() + fold);
  ear.closeSubpath();
  p.setPen(edgePen(m));
  p.setBrush(m.dark);
  p.drawPath(ear);

  if (!ink.isValid()) return;
  // Ragged line lengths read as text rather than as a grid.
  static constexpr std::array<int, 6> kShorten{0, 2, 1, 3, 0, 2};
  int row = 0;
  for (int y = y0 + 3; y <= y1 - 2; y += 2, ++row) {
    const int right =
        (y <= y0 + fold + 1 ? x1 - fold - 1 : x1 - 2) - kShorten[row % kShorten.size()];
    if (right > x0 + 2) hLine(p, x0 + 2, right, y, ink);
  }
}

// A 3.5" floppy disk on pixels x0..x1, y0..y1 (about square): blue body with a
// cut corner, white label at the top and metal shutter at the bottom.
void drawFloppy(QPainter& p, int x0, int y0, int x1, int y1) {
  const int w = x1 - x0;
  const int h = y1 - y0;
  const QRectF r = cells(x0, y0, x1, y1);
  QPainterPath body;
  body.moveTo(r.left(), r.top());
  body.lineTo(r.right() - 2, r.top());
  body.lineTo(r.right(), r.top() + 2);
  body.lineTo(r.right(), r.bottom());
  body.lineTo(r.left(), r.bottom());
  body.closeSubpath();
  fillShape(p, body, kBlue);

  // Label: inset two columns on each side, from the top edge down to about half.
  const int lx0 = x0 + 2;
  const int lx1 = x1 - 3;
  const int ly1 = y0 + h / 2;
  p.setPen(Qt::NoPen);
  p.setBrush(litBrush(cells(lx0, y0, lx1, ly1), kPaper));
  p.drawRect(QRectF(lx0, y0 + 1, lx1 - lx0 + 1, ly1 - y0));
  for (int y = y0 + 3; y < ly1; y += 2) hLine(p, lx0 + 1, lx1 - 1, y, kTextLine);

  // Shutter: a metal plate at the bottom edge with a dark slot in it.
  const int sx0 = x0 + (w >= 12 ? 3 : 2);
  const int sx1 = x1 - (w >= 12 ? 3 : 2);
  const int sy0 = y1 - (h >= 12 ? 4 : 3);
  p.setPen(edgePen(kMetal));
  p.setBrush(litBrush(cells(sx0, sy0, sx1, y1), kMetal));
  p.drawRect(cells(sx0, sy0, sx1, y1));
  const int slotX = sx1 - 2 - (w >= 12 ? 1 : 0);
  p.fillRect(QRectF(slotX, sy0 + 1, 2, y1 - sy0 - 1), kBlue.edge);
}

void drawOpenen(QPainter& p) {
  // Back of the folder with its tab.
  QPainterPath back;
  const QRectF b = cells(0, 4, 13, 14);
  back.moveTo(b.left(), b.bottom());
  back.lineTo(b.left(), b.top() - 1);
  back.lineTo(b.left() + 1, b.top() - 2);
  back.lineTo(b.left() + 4, b.top() - 2);
  back.lineTo(b.left() + 5, b.top());
  back.lineTo(b.right(), b.top());
  back.lineTo(b.right(), b.bottom());
  back.closeSubpath();
  fillShape(p, back, kFolderInside);

  // Front flap, tilted open towards the viewer.
  QPainterPath front;
  front.moveTo(0.5, 14.5);
  front.lineTo(3.5, 7.5);
  front.lineTo(15.5, 7.5);
  front.lineTo(12.5, 14.5);
  front.closeSubpath();
  fillShape(p, front, kFolder);

  // Green arrow curving up out of the folder and pointing right.
  QPainterPath spine;
  spine.moveTo(5.5, 8.0);
  spine.quadTo(5.8, 3.5, 10.6, 3.5);
  QPainterPathStroker stroker;
  stroker.setWidth(2.0);
  stroker.setCapStyle(Qt::FlatCap);
  QPainterPath arrow = stroker.createStroke(spine);
  QPainterPath head;
  head.moveTo(10.0, 0.5);
  head.lineTo(15.0, 3.6);
  head.lineTo(10.0, 6.7);
  head.closeSubpath();
  arrow = arrow.united(head).simplified();
  fillShape(p, arrow, kGreen);
}

void drawOpslaan(QPainter& p) { drawFloppy(p, 1, 1, 14, 14); }

void drawOpslaanAls(QPainter& p) {
  drawSheet(p, 6, 0, 15, 11, kRedPaper, kRedPaper.edge);
  drawFloppy(p, 0, 4, 11, 15);
}

void drawZoeken(QPainter& p) {
  drawSheet(p, 0, 0, 11, 15);

  // Handle first, so the lens rim covers its inner end.
  p.save();
  p.translate(11.0, 11.0);
  p.rotate(45.0);
  QPainterPath handle;
  handle.addRoundedRect(QRectF(-0.5, -1.6, 5.4, 3.2), 1.0, 1.0);
  fillShape(p, handle, kDark);
  p.restore();

  const QPointF c(8.5, 8.5);
  const qreal r = 4.0;
  QRadialGradient glass(c - QPointF(1.5, 1.5), r * 1.6);
  glass.setColorAt(0.0, QColor(0xf0, 0xf8, 0xff, 230));
  glass.setColorAt(1.0, QColor(0x80, 0xb4, 0xe8, 200));
  QPen rim(kDark.edge, 1.4);
  p.setPen(rim);
  p.setBrush(glass);
  p.drawEllipse(c, r, r);
  // Reflection at the upper left of the lens.
  p.setPen(QPen(QColor(255, 255, 255, 220), 1.0, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(c.x() - 2.5, c.y() - 2.5, 5.0, 5.0), 100 * 16, 70 * 16);
}

void drawAfdrukken(QPainter& p) {
  // Paper waiting in the feed at the back.
  drawSheet(p, 4, 0, 11, 7);

  // Printer body with a darker paper slot along the top.
  QPainterPath body;
  body.addRoundedRect(cells(0, 6, 15, 12), 1.5, 1.5);
  fillShape(p, body, kMetal);
  hLine(p, 3, 12, 8, kMetal.edge);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x30, 0xd0, 0x30));
  p.drawEllipse(QPointF(13.5, 9.0), 1.0, 1.0);

  // Printed page coming out at the front.
  p.setPen(edgePen(kPaper));
  p.setBrush(litBrush(cells(3, 10, 12, 15), kPaper));
  p.drawRect(cells(3, 10, 12, 15));
  hLine(p, 5, 10, 12, kTextLine);
  hLine(p, 5, 8, 14, kTextLine);
}

void drawControleerSyntax(QPainter& p) {
  const QPointF c(8.0, 8.0);
  p.setPen(edgePen(kBlue));
  p.setBrush(litBrush(QRectF(0.5, 0.5, 15, 15), kBlue));
  p.drawEllipse(c, 7.5, 7.5);
  p.setPen(Qt::NoPen);
  p.setBrush(litBrush(QRectF(2.5, 2.5, 11, 11), kPaper));
  p.drawEllipse(c, 5.5, 5.5);
  p.setBrush(litBrush(QRectF(4, 4, 8, 8), kBlue));
  p.drawEllipse(c, 4.0, 4.0);
  p.setBrush(litBrush(QRectF(5.5, 5.5, 5, 5), kRed));
  p.setPen(QPen(kRed.edge, 0.8));
  p.drawEllipse(c, 2.2, 2.2);
}

// A yellow pencil lying along the line from `tip` in direction `angle` (degrees,
// clockwise from +x), `length` units long.
void drawPencil(QPainter& p, QPointF tip, qreal angle, qreal length) {
  const qreal half = 1.7;
  const qreal cone = 3.2;
  const qreal eraser = 2.0;
  p.save();
  p.translate(tip);
  p.rotate(angle);

  QPainterPath wood;
  wood.moveTo(0, 0);
  wood.lineTo(cone, -half);
  wood.lineTo(cone, half);
  wood.closeSubpath();
  fillShape(p, wood, {QColor(0xfc, 0xe0, 0xb8), QColor(0xd8, 0xa8, 0x70), kWood.edge});
  p.setPen(Qt::NoPen);
  p.setBrush(kDark.dark);
  QPainterPath lead;
  lead.moveTo(0, 0);
  lead.lineTo(1.3, -0.7);
  lead.lineTo(1.3, 0.7);
  lead.closeSubpath();
  p.drawPath(lead);

  const QRectF shaft(cone, -half, length - cone - eraser, 2 * half);
  p.setPen(QPen(QColor(0x7a, 0x58, 0x00), 1.0));
  QLinearGradient g(0, -half, 0, half);
  g.setColorAt(0.0, QColor(0xff, 0xec, 0x70));
  g.setColorAt(1.0, QColor(0xe0, 0xa0, 0x00));
  p.setBrush(g);
  p.drawRect(shaft);
  p.setBrush(QColor(0xf0, 0x8c, 0x9c));
  p.setPen(QPen(QColor(0x8a, 0x30, 0x40), 1.0));
  p.drawRect(QRectF(shaft.right(), -half, eraser, 2 * half));
  p.restore();
}

void drawNieuw(QPainter& p) {
  drawSheet(p, 1, 0, 12, 15);
  drawPencil(p, QPointF(5.5, 13.5), -45.0, 12.0);
}

void drawAfsluiten(QPainter& p) {
  QPainterPath bar;
  bar.addRect(QRectF(-2.2, -7.6, 4.4, 15.2));
  QTransform t1;
  t1.translate(8, 8);
  t1.rotate(45);
  QTransform t2;
  t2.translate(8, 8);
  t2.rotate(-45);
  const QPainterPath cross = t1.map(bar).united(t2.map(bar)).simplified();
  fillShape(p, cross, kRed);
}

void drawKnippen(QPainter& p) {
  // Blades: each runs from its handle through the pivot to the opposite tip.
  const QPointF pivot(8.0, 8.0);
  auto blade = [&](qreal side) {
    // Centre line from the handle end to the tip; the blade tapers towards the tip.
    const QPointF handle(8.0 + side * 2.6, 10.6);
    const QPointF tip(8.0 - side * 4.6, 0.4);
    const QPointF along = (tip - handle) / QLineF(handle, tip).length();
    const QPointF across(-along.y(), along.x());
    QPainterPath path;
    path.moveTo(handle + across * 1.5);
    path.lineTo(handle - across * 1.5);
    path.lineTo(tip - across * 0.3 * side);
    path.closeSubpath();
    fillShape(p, path, kSteel);
  };
  blade(+1.0);
  blade(-1.0);

  // Handles: thick red rings at the bottom.
  for (qreal cx : {4.5, 11.5}) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kRed.edge, 3.0));
    p.drawEllipse(QPointF(cx, 12.5), 2.3, 2.3);
    p.setPen(QPen(QColor(0xe8, 0x3a, 0x28), 1.4));
    p.drawEllipse(QPointF(cx, 12.5), 2.3, 2.3);
  }

  p.setPen(Qt::NoPen);
  p.setBrush(kDark.dark);
  p.drawEllipse(pivot, 1.0, 1.0);
}

void drawKopieeren(QPainter& p) {
  drawSheet(p, 0, 0, 10, 11);
  drawSheet(p, 5, 4, 15, 15);
}

void drawPlakken(QPainter& p) {
  QPainterPath board;
  board.addRoundedRect(cells(1, 1, 12, 15), 1.5, 1.5);
  fillShape(p, board, kWood);

  // Metal clip at the top of the board.
  QPainterPath clip;
  clip.addRoundedRect(cells(4, 0, 9, 3), 1.0, 1.0);
  fillShape(p, clip, kMetal);

  drawSheet(p, 6, 5, 15, 15);
}

// The application's own picture: a code sheet with coloured, indented lines and
// a blue lambda badge in the lower right corner.
void drawApplication(QPainter& p) {
  drawSheet(p, 0, 0, 12, 15, kPaper, QColor());
  struct CodeLine {
    int x0, x1, y;
    QColor colour;
  };
  const QColor keyword(0x24, 0x5c, 0xd0);
  const QColor name(0x2a, 0x9a, 0x2a);
  const QColor literal(0xa0, 0x30, 0xb0);
  const QColor number(0xe0, 0x70, 0x10);
  const std::array<CodeLine, 6> lines{{
      {2, 5, 3, keyword},
      {4, 10, 5, name},
      {4, 8, 7, literal},
      {4, 6, 9, number},
      {4, 6, 11, name},
      {2, 5, 13, keyword},
  }};
  for (const CodeLine& l : lines) hLine(p, l.x0, l.x1, l.y, l.colour);

  QPainterPath badge;
  badge.addRoundedRect(cells(7, 7, 15, 15), 2.0, 2.0);
  // Darker than kBlue so the thin white lambda keeps its contrast at 16 px.
  fillShape(p, badge, {QColor(0x3c, 0x78, 0xd8), QColor(0x16, 0x3a, 0x88), kBlue.edge});
  QPainterPath lambda;
  lambda.moveTo(9.0, 9.0);
  lambda.quadTo(10.5, 8.6, 11.1, 10.0);
  lambda.lineTo(13.9, 14.3);
  lambda.moveTo(11.5, 10.8);
  lambda.lineTo(9.0, 14.3);
  p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(lambda);
}

// The tool bar's extension button: two chevrons pointing right, in the dark grey of the
// style's own picture.
void drawExtensionRight(QPainter& p) {
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  for (qreal x : {4.0, 9.0}) {
    const QPointF chevron[] = {{x, 4.0}, {x + 3.5, 8.0}, {x, 12.0}};
    p.drawPolyline(chevron, 3);
  }
}

// The same pointing down, for a vertical tool bar.
void drawExtensionDown(QPainter& p) {
  p.translate(16, 0);
  p.rotate(90);
  drawExtensionRight(p);
}

using DrawFunction = void (*)(QPainter&);

QImage render(DrawFunction draw, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 16.0, size / 16.0);
  draw(p);
  return image;
}

QIcon makeIcon(DrawFunction draw, std::initializer_list<int> sizes) {
  QIcon icon;
  for (int size : sizes) icon.addPixmap(QPixmap::fromImage(render(draw, size)));
  return icon;
}

// A picture drawn when it is first asked for, at the smallest size only while nothing
// larger is asked for: the window starts without drawing what it does not show yet (the
// menus' pictures, the larger sizes a high-density screen would use). Every request goes
// to a plain icon holding the sizes drawn, which holds the same pixmaps the picture would
// have had drawn at once for every size it is asked for, so it looks the same.
class TPictureEngine final : public QIconEngine {
public:
  TPictureEngine(DrawFunction draw, std::initializer_list<int> sizes)
      : FDraw(draw), FSizes(sizes) {}
  QIconEngine* clone() const override { return new TPictureEngine(*this); }
  QString key() const override { return QStringLiteral("TPictureEngine"); }
  bool isNull() override { return false; }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    drawFor(qMax(rect.width(), rect.height()) * scale);
    FIcon.paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    drawFor(qMax(size.width(), size.height()));
    return FIcon.pixmap(size, 1.0, mode, state);
  }
  // `size` in device pixels, as QIcon asks for it.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    drawFor(qMax(size.width(), size.height()));
    return FIcon.pixmap(QSize(qRound(size.width() / scale), qRound(size.height() / scale)), scale,
                        mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    drawFor(qMax(size.width(), size.height()));
    return FIcon.actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    drawFor(std::numeric_limits<int>::max());
    return FIcon.availableSizes(mode, state);
  }

private:
  // The sizes a request of `pixels` (device pixels) chooses from: the smallest alone
  // when it is enough, else all of them.
  void drawFor(qreal pixels) {
    const int upTo = pixels <= FSizes.first() ? FSizes.first() : FSizes.last();
    for (int size : FSizes) {
      if (size > upTo || FDrawn.contains(size)) continue;
      FIcon.addPixmap(QPixmap::fromImage(render(FDraw, size)));
      FDrawn.append(size);
    }
  }

  DrawFunction FDraw;
  QList<int> FSizes;  // ascending
  QList<int> FDrawn;
  QIcon FIcon;
};

constexpr std::array<DrawFunction, ButtonImageCount> kButtonPictures{
    drawOpenen, drawOpslaan,   drawOpslaanAls, drawZoeken,    drawAfdrukken, drawControleerSyntax,
    drawNieuw,  drawAfsluiten, drawKnippen,    drawKopieeren, drawPlakken,
};

}  // namespace

QIcon ButtonImage(int index, bool drawLater) {
  if (index < 0 || index >= ButtonImageCount) return QIcon();
  if (!drawLater) return makeIcon(kButtonPictures[index], {16, 32});
  return QIcon(new TPictureEngine(kButtonPictures[index], {16, 32}));
}

QIcon ToolBarExtensionImage(Qt::Orientation orientation) {
  return QIcon(new TPictureEngine(
      orientation == Qt::Horizontal ? drawExtensionRight : drawExtensionDown, {16, 32}));
}

QIcon ApplicationIcon() { return QIcon(new TPictureEngine(drawApplication, {16, 32, 48})); }

QImage ApplicationIconImage(int size) { return render(drawApplication, size); }

void PaintApplicationIcon(QPainter& painter) { drawApplication(painter); }
