// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks as the user types, shown in the main window: joins the live check (when to check,
// what the faults are) with the marks in the editor control and the status bar, where the
// fault under the caret is named and a clean Check Syntax says so.

#include <QObject>
#include <QList>
#include <QString>

#include "Diagnostic.h"

class QStatusBar;
class TLiveCheck;
class TSynEdit;
class TSynFaultMarks;
struct TValidatorResult;

class TSynDiagnostics : public QObject {
  Q_OBJECT

public:
  static constexpr int NothingFoundMs = 4000;

  // `status` may be null: then the faults are only marked.
  TSynDiagnostics(TSynEdit* editor, QStatusBar* status, QObject* parent);

  // The validator library (a full path); its helper starts once colouring is on.
  // startNow false: the helper starts with startHelper() or with the first check.
  void setLibrary(const QString& path, bool startNow = true);
  void startHelper();
  // Checks and marks exist only while the text is coloured as MOO code.
  void setColouring(bool on);
  // The user asked for a check: the marks follow at once, whatever the document's size.
  void checkNow();
  // A Check Syntax found no messages: the status bar says so for a few seconds, or until
  // a fault is marked.
  void showNothingFound();

  TLiveCheck* liveCheck() const { return FLiveCheck; }
  TSynFaultMarks* marks() const { return FMarks; }

private:
  void updateMargin();
  void faultsChanged(const QList<TDiagnostic>& diagnostics);
  // A live check's helper crashed or did not answer: the status bar says so, once.
  void checkAnswered(const TValidatorResult& result);
  void showCaretMessage(const QString& message);

  TSynEdit* FEditor;
  QStatusBar* FStatus;
  TLiveCheck* FLiveCheck;
  TSynFaultMarks* FMarks;
  QString FShownMessage;  // the fault message this object put in the status bar
  QString FFailureShown;  // the failed check told, until a check answers again
};
