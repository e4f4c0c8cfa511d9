// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One fault to mark in the document: the validator's message and the stretch of text it
// is about. Lines and columns count from 1; columns count bytes, as the document does.
struct TDiagnostic {
  int Line = 0;
  int Column = 1;
  // Bytes to underline from Column on; 0 when there is no text to underline (a fault at
  // the end of a line, or on a blank one): the line still gets its mark.
  int Length = 0;
  bool Warning = false;
  QString Message;
  // The fault lies where the code ends, past the last line of code: it is marked at that
  // line's end, and its message names the line after it.
  bool EndOfCode = false;

  friend bool operator==(const TDiagnostic&, const TDiagnostic&) = default;
};
