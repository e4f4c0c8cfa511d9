#include "CheckSyntax.h"

#include "VerbParser.h"

#include <QMessageBox>

QString CheckSyntaxText(const QStringList& messages)
{
    // LF then CR, deliberately in that order (not CR LF); nothing after the last one.
    return messages.join(QStringLiteral("\n\r"));
}

void CheckSyntax(QWidget* owner, TVerbParser& parser, const QList<QByteArray>& lines)
{
    QStringList messages;
    if (parser.Validate(lines, messages) == 0)
        return;

    QMessageBox box(QMessageBox::Warning, QStringLiteral("Code bevat fouten"),
                    CheckSyntaxText(messages), QMessageBox::Ok, owner);
    // Messages are the library's plain text; never let the box read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
