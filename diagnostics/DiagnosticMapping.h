// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// From a validator's answer to the faults the editor marks: which line each message
// belongs to, which bytes of it to underline, and whether it is a warning.

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QStringView>

#include "Diagnostic.h"
#include "ValidatorProtocol.h"

// A warning is a message that begins with "waarschuwing:", after its "Regel N:" if any
// (ParseLinePrefix in LocalEditFile.h reads that prefix).
bool IsWarningMessage(QStringView message);

// The faults to mark for `messages`, checked on `lines`, ordered by line and column.
// `places` holds the library's record for each message when its second entry answered
// (then it has one per message); otherwise each message's line comes from its text.
// - A message without a line, or whose line lies before the code or on the header of a
//   client's local-edit file, gets no mark.
// - A message on the footer, or after the last line (the end of the code), is marked at
//   the end of the last line of code, as EndOfCode; its text stays as the library gave it
//   (TServerLines::describe shows it).
// - The underline covers the library's column and length (cut at the line's end), the
//   word at the column when the library gives no length, and the line's text from its
//   first non-blank byte when it gives no column.
QList<TDiagnostic> MapDiagnostics(const QStringList& messages,
                                  const QList<ValidatorProtocol::TPlace>& places,
                                  const QList<QByteArray>& lines);
