// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TValidatorText: the text of one check, in the form the helper takes it (the payload of
// a request, ValidatorProtocol.h): the line count, then every line followed by LF, in one
// block. The document is written into it once, from the editor's buffer; the request
// goes to the helper's pipe from it (shared, not copied), the client compares it with the
// text of an answer it already has, and the live check maps an answer's places on its
// lines, all without copying it again.

#include <QByteArray>
#include <QList>

#include <cstdint>

class TValidatorText {
public:
  // No lines.
  TValidatorText();

  static TValidatorText FromLines(const QList<QByteArray>& lines);
  // A text of lineCount lines that append() adds to the block it is given, each line
  // followed by LF; sizeHint is the room to make for them beforehand.
  template <class Append>
  static TValidatorText Build(int lineCount, qsizetype sizeHint, Append append) {
    TValidatorText text;
    text.FPayload.reserve(CountSize + sizeHint + lineCount);
    append(text.FPayload);
    text.setLineCount(lineCount);
    return text;
  }

  int lineCount() const { return FLineCount; }
  // The request's payload.
  const QByteArray& payload() const { return FPayload; }
  // The lines, as views into this text (valid while it lives).
  QList<QByteArray> lines() const;

  friend bool operator==(const TValidatorText& a, const TValidatorText& b) {
    return a.FPayload.constData() == b.FPayload.constData() || a.FPayload == b.FPayload;
  }

private:
  static constexpr qsizetype CountSize = 4;
  void setLineCount(int lineCount);

  QByteArray FPayload;
  int FLineCount = 0;
};
