// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into an installed editor with LD_PRELOAD by the install test. Once the editor's
// event loop runs, it reports what the user would see as "key: value" lines on standard
// output: the caption, the desktop id, whether "Controleer Syntax" is on, whether the
// window icon equals the theme PNG named by TOLMAR_PROBE_ICON, and the box that the check
// shows for the opened verb. Then it answers the box and closes the window.

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

void report(const char* key, const QString& value) {
  std::printf("%s: %s\n", key, qPrintable(value));
  std::fflush(stdout);
}

QMainWindow* mainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<QMainWindow*>(widget)) return window;
  }
  return nullptr;
}

QAction* actionNamed(QWidget* window, const QString& text) {
  for (QAction* action : window->findChildren<QAction*>()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

QString compareIcon(const QIcon& icon, const QString& pngPath) {
  const QImage theme(pngPath);
  if (theme.isNull()) return QStringLiteral("no image at ") + pngPath;
  const QImage window = icon.pixmap(theme.size()).toImage().convertToFormat(theme.format());
  return window == theme ? QStringLiteral("same as the theme icon")
                         : QStringLiteral("differs from the theme icon");
}

// Reports and answers the first message box that is shown, then closes the main window.
class BoxAnswerer : public QObject {
public:
  explicit BoxAnswerer(QMainWindow* window) : QObject(window), FWindow(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box && event->type() == QEvent::Show) {
      QTimer::singleShot(0, this, [this, box] {
        report("box-title", box->windowTitle());
        report("box-text", box->text().replace(QLatin1Char('\n'), QLatin1Char('|')));
        box->accept();
        QTimer::singleShot(0, FWindow, &QWidget::close);
      });
    }
    return false;
  }

private:
  QMainWindow* FWindow;
};

void probe(int attempt = 0) {
  QMainWindow* window = mainWindow();
  if (!window) {
    report("error", QStringLiteral("no main window"));
    QCoreApplication::exit(3);
    return;
  }
  // The window takes its icon once it has been painted.
  if (window->windowIcon().isNull() && attempt < 500) {
    QTimer::singleShot(10, [attempt] { probe(attempt + 1); });
    return;
  }
  report("caption", window->windowTitle());
  report("desktop-id", QGuiApplication::desktopFileName());
  const QString iconPath = qEnvironmentVariable("TOLMAR_PROBE_ICON");
  if (!iconPath.isEmpty()) report("window-icon", compareIcon(window->windowIcon(), iconPath));

  QAction* check = actionNamed(window, QStringLiteral("Controleer Syntax"));
  const bool enabled = check && check->isEnabled();
  report("check-syntax", enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"));
  if (!enabled) {
    window->close();
    return;
  }
  qApp->installEventFilter(new BoxAnswerer(window));
  check->trigger();
}

void start() {
  // Programs the editor starts must not load the probe too.
  qunsetenv("LD_PRELOAD");
  if (!QCoreApplication::instance()->inherits("QApplication")) return;
  QTimer::singleShot(0, [] { probe(); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
