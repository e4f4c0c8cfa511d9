#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class TVerbParser;

// The messages as one text: LF then CR between each message and the next.
QString CheckSyntaxText(const QStringList& messages);

// Validates lines and, unless the library reported nothing, shows its messages in a
// modal warning box owned by owner.
void CheckSyntax(QWidget* owner, TVerbParser& parser, const QList<QByteArray>& lines);
