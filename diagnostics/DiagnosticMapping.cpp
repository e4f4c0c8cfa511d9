// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiagnosticMapping.h"

#include <algorithm>

#include "LocalEditFile.h"

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isWordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

// Skips blanks in text from i on.
qsizetype skipBlanks(QStringView text, qsizetype i)
{
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    return i;
}

// The length of a leading "Regel N:" or "Line N:" with the blanks after it, and N; 0 when
// the message does not start so.
qsizetype linePrefix(QStringView message, int& line)
{
    qsizetype i = skipBlanks(message, 0);
    qsizetype word = 0;
    for (QStringView name : {QStringView(u"Regel"), QStringView(u"Line")}) {
        if (message.sliced(i).startsWith(name, Qt::CaseInsensitive)) {
            word = name.size();
            break;
        }
    }
    if (word == 0)
        return 0;
    i = skipBlanks(message, i + word);
    const qsizetype digits = i;
    long long n = 0;
    while (i < message.size() && message[i].isDigit() && message[i].unicode() < 128) {
        n = n * 10 + (message[i].unicode() - u'0');
        if (n > 1'000'000'000)
            return 0;
        ++i;
    }
    if (i == digits)
        return 0;
    i = skipBlanks(message, i);
    if (i >= message.size() || message[i] != u':')
        return 0;
    line = static_cast<int>(n);
    return skipBlanks(message, i + 1);
}

// Puts the underline of d on its line's bytes (see MapDiagnostics).
void placeUnderline(TDiagnostic& d, const QByteArray& text, int column, int length)
{
    const int size = static_cast<int>(text.size());
    if (column <= 0 || column > size) {
        if (column > size && size > 0) {
            // Beyond the text: the end of the line, nothing to underline.
            d.Column = size + 1;
            d.Length = 0;
            return;
        }
        int first = 0;
        while (first < size && isBlank(text[first]))
            ++first;
        int last = size;
        while (last > first && isBlank(text[last - 1]))
            --last;
        d.Column = first + 1;
        d.Length = last - first;
        return;
    }
    d.Column = column;
    if (length > 0) {
        d.Length = std::min(length, size - column + 1);
        return;
    }
    int end = column - 1;
    if (isWordByte(text[end])) {
        while (end < size && isWordByte(text[end]))
            ++end;
    } else {
        ++end;
    }
    d.Length = end - (column - 1);
}

// The message of a fault that lies past the last line of code, which is marked at the end
// of that line: the library's line stays in it (it is the server's), and words say that
// the code ends there, so "Regel 5" beside a mark on line 4 reads sensibly.
QString endOfCodeMessage(const QString& message, int lastCode)
{
    int line = 0;
    const qsizetype prefix = linePrefix(message, line);
    const QString where = QStringLiteral("het einde van de code, na regel %1").arg(lastCode);
    if (prefix == 0)
        return QStringLiteral("Bij %1: %2").arg(where, message);
    return QStringLiteral("Regel %1 (%2): %3").arg(line).arg(where, message.sliced(prefix));
}

} // namespace

int LineNamedInMessage(QStringView message)
{
    int line = 0;
    return linePrefix(message, line) > 0 ? line : 0;
}

bool IsWarningMessage(QStringView message)
{
    int line = 0;
    const qsizetype start = linePrefix(message, line);
    return message.sliced(start).startsWith(u"waarschuwing:", Qt::CaseInsensitive);
}

TVerbWrapper FindVerbWrapper(const QList<QByteArray>& lines)
{
    const TLocalEditWrapper w = FindLocalEditWrapper(static_cast<int>(lines.size()),
                                                     [&lines](int i) { return lines[i]; });
    return {w.Header, w.Footer};
}

QList<TDiagnostic> MapDiagnostics(const QStringList& messages,
                                  const QList<ValidatorProtocol::TPlace>& places,
                                  const QList<QByteArray>& lines)
{
    const TVerbWrapper wrapper = FindVerbWrapper(lines);
    const bool placed = places.size() == messages.size();
    // The last line of code: before the footer, and not a blank one at the end.
    int lastCode = wrapper.Footer > 0 ? wrapper.Footer - 1 : static_cast<int>(lines.size());
    while (lastCode > wrapper.Header && lines[lastCode - 1].trimmed().isEmpty())
        --lastCode;

    QList<TDiagnostic> out;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const QString& message = messages[i];
        TDiagnostic d;
        d.Message = message;
        d.Warning = IsWarningMessage(message);
        int column = 0;
        int length = 0;
        if (placed) {
            const ValidatorProtocol::TPlace& p = places[i];
            d.Line = p.Line;
            column = p.Column;
            length = p.Length;
            d.Warning = d.Warning || p.Warning != 0;
        } else {
            d.Line = LineNamedInMessage(message);
        }
        if (d.Line <= wrapper.Header || d.Line > lines.size() + 1)
            continue;
        if (d.Line > lastCode) {
            // After the last line of code come only blank lines and the footer: the fault
            // is the end of the code.
            if (lastCode <= wrapper.Header)
                continue;
            d.Message = endOfCodeMessage(message, lastCode);
            d.Line = lastCode;
            column = static_cast<int>(lines[lastCode - 1].size()) + 1;
            length = 0;
        }
        placeUnderline(d, lines[d.Line - 1], column, length);
        out.append(d);
    }
    std::stable_sort(out.begin(), out.end(), [](const TDiagnostic& a, const TDiagnostic& b) {
        return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
    });
    return out;
}
