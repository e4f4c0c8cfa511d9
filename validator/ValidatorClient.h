// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TValidatorClient: the editor's side of the validator helper process.
//
// The validator library is third-party code, so the editor never loads it itself. A
// TValidatorClient starts tolmar-validator-host (installed beside the editor), hands it
// the library's full path, and passes it lines to check over a pipe (ValidatorProtocol.h).
// Everything is asynchronous: validate() returns at once with a request id, and the
// answer comes later through finished(), while the event loop, and so the window, runs on.
//
// Contract:
// - Every request id gets exactly one finished() signal, never from inside validate().
// - Requests come in lanes: the checks while typing, and commands (Check Syntax). Within
//   a lane a newer request overtakes older ones: a request still waiting to be sent, or
//   one the helper is working on, is answered at once with status Superseded (the helper
//   finishes the old one first; its answer is dropped). Lanes never overtake one another,
//   so a window's checks while typing and its Check Syntax share one helper.
// - A request for exactly the text of the last answer (or of a request under way) is not
//   checked again: it gets that answer. An answer of the library's second entry also
//   answers a request for the first, whose messages it has.
// - One helper process stays alive between requests. When it crashes or exceeds the time
//   limit (it is then killed), the requests it was working on are answered with Crashed
//   or TimedOut, and the next request starts a fresh helper.
// - Without a library file at the path no helper is ever started and every request is
//   answered with Ok and no messages, as TVerbParser does.
//
// The library's state is learnt from the helper: setLibrary() starts one to load the
// library (at once, or with startHelperNow() or the first request when asked to wait),
// and libraryStateChanged() reports the outcome (Loading until then).

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "ValidatorProtocol.h"
#include "ValidatorText.h"

class QProcess;

struct TValidatorResult {
  enum class TStatus {
    Ok,          // the library answered: Count and Messages hold its result
    Superseded,  // a newer request overtook this one; nothing to show
    Crashed,     // the helper died (or could not start) before it answered
    TimedOut,    // no answer within the time limit; the helper was ended
  };

  uint32_t Id = 0;
  TStatus Status = TStatus::Ok;
  // As TVerbParser::Validate returns it: 0 without library or entry, at most 10, a
  // negative result unchanged (no messages then). 0 unless Status is Ok.
  int32_t Count = 0;
  // The messages in slot order, 8-bit text read as Latin-1; a null slot is empty.
  QStringList Messages;
  // Where each message lies, one record per message, when the request asked for places
  // and the library's second entry answered it; empty otherwise.
  QList<ValidatorProtocol::TPlace> Places;
};

class TValidatorClient : public QObject {
  Q_OBJECT

public:
  enum class TLibraryState {
    Missing,    // no file at the library path; no helper is started
    Loading,    // the helper is loading it
    Loaded,     // loaded (hasEntry() tells whether it exports ValidateMOOCode)
    NotLoaded,  // a file, but not a library that loads (or loading it crashed or hung)
  };

  static constexpr std::chrono::milliseconds DefaultTimeout{10000};

  enum class TLane {
    Live,     // checks while the user types
    Command,  // a check the user asked for
  };

  explicit TValidatorClient(QObject* parent = nullptr);
  ~TValidatorClient() override;

  TValidatorClient(const TValidatorClient&) = delete;
  TValidatorClient& operator=(const TValidatorClient&) = delete;

  // tolmar-validator-host and parser.so beside the running executable (its real folder).
  // Unless setHelper() names one, the helper started is the one that can load the
  // library: tolmar-validator-host32 beside it for a 32-bit Windows DLL (HelperChoice.h).
  static QString DefaultHelperPath();
  static QString DefaultLibraryPath();

  // The helper program; leadingArguments come before the library path (a test may run
  // the helper under another program). Takes effect with the next helper started.
  void setHelper(const QString& program, const QStringList& leadingArguments = {});

  // How long one answer (and the library's loading) may take before the helper is ended.
  void setTimeout(std::chrono::milliseconds timeout);
  std::chrono::milliseconds timeout() const { return FTimeout; }

  // Chooses the library (a full path) and, if a file is there, starts a helper to load
  // it. A running helper for another library is ended; its requests are answered
  // Crashed. The library already chosen keeps its helper.
  void setLibrary(const QString& path, bool startNow = true);
  // Starts the helper for a library set with startNow false; without this call it
  // starts with the first request. The state stays Loading until it has answered.
  void startHelperNow();
  TLibraryState libraryState() const { return FState; }
  // Why the library is NotLoaded, in words for the user: the system loader's reason, or
  // that loading it crashed or took too long; may be empty.
  QString loadError() const { return FLoadError; }
  bool hasEntry() const { return FHasEntry; }
  // Whether the loaded library also exports the optional second entry.
  bool hasPlacesEntry() const { return FHasPlaces; }

  // Asks for lines (8-bit text without line breaks) to be checked; returns the request
  // id that finished() will carry. With wantPlaces, through the library's second entry
  // when it has one, so the answer also tells where each message lies (Places).
  uint32_t validateText(const TValidatorText& text, bool wantPlaces = false,
                        TLane lane = TLane::Live);
  uint32_t validate(const QList<QByteArray>& lines) {
    return validateText(TValidatorText::FromLines(lines));
  }
  uint32_t validateWithPlaces(const QList<QByteArray>& lines) {
    return validateText(TValidatorText::FromLines(lines), true);
  }

  // True while a request is unanswered.
  bool busy() const { return FInFlight.has_value() || !FPending.empty(); }

signals:
  void libraryStateChanged(TValidatorClient::TLibraryState state);
  void finished(const TValidatorResult& result);

private:
  using TClock = std::chrono::steady_clock;

  // One asker of a text.
  struct TAsker {
    uint32_t Id = 0;
    TLane Lane = TLane::Live;
  };
  // One text to check, and everybody waiting for its answer.
  struct TRequest {
    uint32_t WireId = 0;
    TValidatorText Text;
    bool WantPlaces = false;
    bool Places = false;  // sent as a Places request
    std::vector<TAsker> Askers;
    TClock::time_point Sent;
  };
  // The last answer the library gave, and the text it is for.
  struct TLastAnswer {
    TValidatorText Text;
    bool Places = false;
    TValidatorResult Result;
  };

  // Whether an answer with (or without) places serves an asker who wants them.
  bool serves(bool places, bool wantPlaces) const { return places || !wantPlaces || !FHasPlaces; }
  void supersede(TLane lane);
  void updateTimer();
  void answerAll(const TRequest& request, const TValidatorResult& result);

  void startHelper();
  void sendNext();
  void readHelper();
  void helperEnded(QProcess* helper);
  void timedOut();
  // Ends the running helper: killed, or gently (its stdin closed, killed if it lingers).
  void endHelper(bool kill);
  void failInFlight(TValidatorResult::TStatus status);
  void setState(TLibraryState state, bool hasEntry, bool hasPlaces = false);
  void answerLater(const TValidatorResult& result);

  QString FProgram;
  bool FProgramChosen = false;
  QStringList FLeadingArguments;
  QString FLibraryPath;
  std::chrono::milliseconds FTimeout = DefaultTimeout;
  TLibraryState FState = TLibraryState::Missing;
  bool FHasEntry = false;
  bool FHasPlaces = false;
  QString FLoadError;

  QProcess* FHelper = nullptr;
  ValidatorProtocol::TFrameReader FReader;
  std::optional<TRequest> FInFlight;  // sent to the helper, not answered yet
  std::deque<TRequest> FPending;      // wait for the helper to be free, in order
  std::optional<TLastAnswer> FLast;
  bool FHelloSeen = false;
  TClock::time_point FHelperStarted;
  QTimer FTimer;  // the time limit of what the helper is doing
  uint32_t FNextId = 1;
};
