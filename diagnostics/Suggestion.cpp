// SPDX-License-Identifier: GPL-3.0-or-later
#include "Suggestion.h"

#include <QByteArray>
#include <QRegularExpression>

// Captures the name offered in a message and returns it only if LooksLikeName() accepts it;
// otherwise the result is empty.
QString SuggestedName(const QString& message) {
  static const QRegularExpression offer(QStringLiteral("\\(bedoelde je '([^']*)'\\?\\)"));
  const QRegularExpressionMatch match = offer.match(message);
  if (!match.hasMatch()) return {};
  const QString name = match.captured(1);
  return LooksLikeName(name.toLatin1()) ? name : QString();
}

bool LooksLikeName(const QByteArray& text) {
  if (text.isEmpty()) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text.at(i);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    // A digit counts only after the first byte: "a1" passes, "1a" fails at index 0.
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}
