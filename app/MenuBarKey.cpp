// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuBarKey.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>

void AddMenuBarKey(QMainWindow* window) {
  auto* action = new QAction(window);
  action->setShortcut(Qt::Key_F10);
  window->addAction(action);
  QObject::connect(action, &QAction::triggered, window, [window] {
    // Qt enters (or leaves) the menu bar's keyboard mode on Alt let go after Alt pressed
    // alone, and offers no other way in: F10 plays that pair to the window, where the menu
    // bar watches for it. The modifiers are those before the key, as the system reports
    // them (QKeyEvent::modifiers() gives them after).
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(window, &release);
  });
}
