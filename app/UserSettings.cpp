// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserSettings.h"

#include <QSettings>

namespace {

const QString DoubledKey = QStringLiteral("ganaarregel/clientTeltDubbel");

QSettings settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tolmar-editor"),
                   QStringLiteral("tolmar-editor"));
}

}  // namespace

bool StoredServerDoubled() { return settings().value(DoubledKey, false).toBool(); }

void StoreServerDoubled(bool doubled) {
  QSettings s = settings();
  // An absent key reads as false, so a first answer of false writes nothing; setValue runs only
  // when the answer differs from what is stored.
  if (s.value(DoubledKey, false).toBool() != doubled) s.setValue(DoubledKey, doubled);
}
