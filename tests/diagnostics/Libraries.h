// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The libraries and the helper these tests run.
inline QString naiveLibrary() { return QStringLiteral(NAIVE_LIBRARY); }
inline QString parserLibrary() { return QStringLiteral(PARSER_LIBRARY); }
// The validator tests' stand-in that crashes on a first line "crash".
inline QString crashingLibrary() { return QStringLiteral(CRASHING_LIBRARY); }
inline QString validatorHost() { return QStringLiteral(VALIDATOR_HOST); }

// Lines from one text, "\n" between them.
inline QList<QByteArray> linesOf(const char* text) { return QByteArray(text).split('\n'); }

// Long enough for a helper to start and answer on a loaded machine.
constexpr int WaitMs = 30000;
