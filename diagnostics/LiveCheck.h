// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TLiveCheck: checks the document while the user types.
//
// Every edit is only counted and restarts a short timer; when the user has paused for
// `pause()`, the text is handed to the validator helper (in the client's lane for these
// checks, so they never overtake a Check Syntax command's) and the window goes on at once. The
// answer becomes the faults to mark, unless the text has changed since it was taken: then it is
// dropped and the check after the next pause counts. A newer check overtakes an older one
// in the helper too.
//
// Checks run only while enabled (the text is coloured as MOO code) and while the library
// loaded with its entry; documents larger than `LiveSizeLimit` are checked only on demand
// (checkNow()). When checks stop, or the library is gone, the faults are emptied.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "Diagnostic.h"
#include "ValidatorClient.h"

class TLiveCheck : public QObject {
  Q_OBJECT

public:
  // Long enough that a check seldom starts between two keys of a word, short enough
  // that the mark follows the pause at once.
  static constexpr std::chrono::milliseconds DefaultPause{400};
  // Above this many bytes of text a document is checked only on demand: about 35,000
  // lines of ordinary verb code, several times the largest verbs in use.
  static constexpr qsizetype LiveSizeLimit = 1 << 20;

  // Checks through `client` (the window's, shared with its Check Syntax), or through a
  // client of its own.
  explicit TLiveCheck(QObject* parent = nullptr, TValidatorClient* client = nullptr);

  // Where the text comes from: the text (taken when a check starts) and its size in
  // bytes (asked on every edit, so it must be cheap).
  void setSource(std::function<TValidatorText()> text, std::function<qsizetype()> size);
  void setSource(std::function<QList<QByteArray>()> lines, std::function<qsizetype()> size);
  // The library's full path. Its helper is started the first time checks are enabled.
  void setLibrary(const QString& path, bool startNow = true);
  TValidatorClient* client() const { return FClient; }

  void setPause(std::chrono::milliseconds pause) { FTimer.setInterval(pause); }
  std::chrono::milliseconds pause() const { return FTimer.intervalAsDuration(); }

  void setEnabled(bool enabled);
  bool enabled() const { return FEnabled; }
  // Enabled, with a library that loaded and has its entry.
  bool active() const;

  // The text changed (an edit, or a whole new text): a check follows the pause.
  void documentChanged();
  // Checks at once, whatever the document's size: the text as the source gives it, or
  // `text`, which must be the document as it stands.
  void checkNow();
  void checkNow(const TValidatorText& text);

  // The faults of the last check that still counts (none while inactive).
  const QList<TDiagnostic>& diagnostics() const { return FDiagnostics; }
  // True from the moment a check is due until its answer is in or dropped.
  bool pending() const { return FTimer.isActive() || FWaiting || FRequest != 0; }

signals:
  // The faults to show changed; the list replaces the earlier one.
  void diagnosticsChanged(const QList<TDiagnostic>& diagnostics);
  // The helper answered a check that still counted (Ok), or crashed or did not answer.
  void checkEnded(TValidatorResult::TStatus status);

private:
  void start(std::optional<TValidatorText> text = std::nullopt);
  void answered(const TValidatorResult& result);
  void libraryChanged();
  void publish(const QList<TDiagnostic>& diagnostics);

  TValidatorClient* FClient;
  QString FLibraryPath;
  bool FClientStarted = false;
  std::function<TValidatorText()> FText;
  std::function<qsizetype()> FSize;
  bool FEnabled = false;
  QTimer FTimer;
  // A check is due but the library is still loading; it starts once that is settled.
  bool FWaiting = false;
  bool FOnDemand = false;
  uint64_t FVersion = 0;         // counts the edits
  uint32_t FRequest = 0;         // the check whose answer is wanted, 0 for none
  uint64_t FRequestVersion = 0;  // the edit count when its text was taken
  TValidatorText FRequestText;
  QList<TDiagnostic> FDiagnostics;
};
