// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowStyle.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

#include "ButtonImages.h"

namespace {

// A proxy of a fresh instance of the application's style. A style sheet would widen the
// separators too, at a fifth of the window's start-up time. The extension button takes
// its arrow from the style when the tool bar is made: the base style reads it from picture
// files, which loads every image format plug-in the system has.
class TWindowStyle final : public QProxyStyle {
public:
  TWindowStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_ToolBarSeparatorExtent) return 8;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (icon == SP_ToolBarHorizontalExtensionButton) return ToolBarExtensionImage(Qt::Horizontal);
    if (icon == SP_ToolBarVerticalExtensionButton) return ToolBarExtensionImage(Qt::Vertical);
    return QProxyStyle::standardIcon(icon, option, widget);
  }
};

}  // namespace

void InstallWindowStyle() {
  // Once for every window; the application owns the style from then on.
  if (dynamic_cast<TWindowStyle*>(QApplication::style())) return;
  QApplication::setStyle(new TWindowStyle());
}
