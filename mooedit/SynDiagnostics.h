// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks as the user types, shown in the main window: joins the live check (when to check,
// what the faults are) with the marks in the editor control and the status bar, where the
// fault under the caret is named and a clean Check Syntax says so (through the announcer,
// which a screen reader hears: the fault as the caret arrives on its line or F8 takes it
// there, not at every new check). Ctrl+. takes a fault's offered name (MooQuickFix.h).

#include <QObject>
#include <QList>
#include <QString>

#include "Diagnostic.h"
#include "ValidatorClient.h"

class TAnnouncer;
class TLiveCheck;
class TSynEdit;
class TSynFaultMarks;
class TValidatorClient;
class TValidatorText;

class TSynDiagnostics : public QObject {
  Q_OBJECT

public:
  static constexpr int NothingFoundMs = 4000;

  // `announcer` may be null: then the faults are only marked. The checks go through
  // `client`, the window's one helper, or through a client of their own.
  TSynDiagnostics(TSynEdit* editor, TAnnouncer* announcer, QObject* parent,
                  TValidatorClient* client = nullptr);

  // The validator library (a full path); its helper starts once colouring is on.
  // startNow false: the helper starts with startHelper() or with the first check.
  void setLibrary(const QString& path, bool startNow = true);
  void startHelper();
  // Checks and marks exist only while the text is coloured as MOO code.
  void setColouring(bool on);
  // The user asked for a check: the marks follow at once, whatever the document's size.
  // `text` is the document as it stands (documentText()).
  void checkNow();
  void checkNow(const TValidatorText& text);
  // The document as a check takes it: copied once from the editor's buffer.
  TValidatorText documentText() const;
  // A Check Syntax found no messages: the status bar says so for a few seconds, or until
  // a fault is marked.
  void showNothingFound();

  TLiveCheck* liveCheck() const { return FLiveCheck; }
  TSynFaultMarks* marks() const { return FMarks; }

private:
  void updateMargin();
  void faultsChanged(const QList<TDiagnostic>& diagnostics);
  // A live check's helper crashed or did not answer: the status bar says so, once.
  void checkEnded(TValidatorResult::TStatus status);
  void showCaretMessage(const QString& message, bool spoken);

  TSynEdit* FEditor;
  TAnnouncer* FStatus;
  TLiveCheck* FLiveCheck;
  TSynFaultMarks* FMarks;
  QString FShownMessage;  // the fault message this object put in the status bar
  QString FFailureShown;  // the failed check told, until a check answers again
};
