// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveCheck.h"

#include "DiagnosticMapping.h"

// Edits and checkNow() both lead to start(), which hands the text to the client; the client's
// finished signal brings the result to answered(), which publishes the mapped faults. An answer is
// published only if its id is the awaited one and FVersion has not moved since the text was taken.
// A check that comes due while the library loads is held in FWaiting until libraryChanged() starts
// it or gives it up. The text source must be set first, since start() does nothing without it.
TLiveCheck::TLiveCheck(QObject* parent, TValidatorClient* client)
    : QObject(parent), FClient(client ? client : new TValidatorClient(this)) {
  FTimer.setSingleShot(true);
  FTimer.setInterval(DefaultPause);
  connect(&FTimer, &QTimer::timeout, this, [this] { start(); });
  connect(FClient, &TValidatorClient::finished, this, &TLiveCheck::answered);
  connect(FClient, &TValidatorClient::libraryStateChanged, this, &TLiveCheck::libraryChanged);
}

void TLiveCheck::setSource(std::function<TValidatorText()> text, std::function<qsizetype()> size) {
  FText = std::move(text);
  FSize = std::move(size);
}

void TLiveCheck::setSource(std::function<QList<QByteArray>()> lines,
                           std::function<qsizetype()> size) {
  setSource([lines = std::move(lines)] { return TValidatorText::FromLines(lines()); },
            std::move(size));
}

void TLiveCheck::setLibrary(const QString& path, bool startNow) {
  FLibraryPath = path;
  // While disabled only the path is kept; the cleared flag makes setEnabled() pass it to the
  // client later.
  FClientStarted = false;
  if (FEnabled) {
    FClientStarted = true;
    FClient->setLibrary(path, startNow);
    documentChanged();
  }
}

bool TLiveCheck::active() const {
  return FEnabled && FClient->libraryState() == TValidatorClient::TLibraryState::Loaded &&
         FClient->hasEntry();
}

void TLiveCheck::setEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  if (!enabled) {
    FTimer.stop();
    FWaiting = false;
    // With 0 here, answered() ignores a reply still under way, so it cannot bring marks back.
    FRequest = 0;
    FRequestText = {};
    publish({});
    return;
  }
  if (!FClientStarted && !FLibraryPath.isEmpty()) {
    FClientStarted = true;
    FClient->setLibrary(FLibraryPath);
  }
  documentChanged();
}

void TLiveCheck::documentChanged() {
  ++FVersion;
  if (!FEnabled) return;
  FOnDemand = false;
  FTimer.start();
}

void TLiveCheck::checkNow() {
  if (!FEnabled) return;
  FTimer.stop();
  FOnDemand = true;
  start();
}

void TLiveCheck::checkNow(const TValidatorText& text) {
  if (!FEnabled) return;
  FTimer.stop();
  FOnDemand = true;
  start(text);
}

void TLiveCheck::start(std::optional<TValidatorText> text) {
  if (!FEnabled || !FText) return;
  if (FClient->libraryState() == TValidatorClient::TLibraryState::Loading) {
    // FOnDemand stays set, so the postponed check still skips the size limit; a text passed in is
    // dropped and the source asked again.
    FWaiting = true;
    return;
  }
  FWaiting = false;
  if (!active()) return;
  // A document of exactly 1,048,576 bytes is still checked; one byte more needs checkNow().
  if (!FOnDemand && FSize && FSize() > LiveSizeLimit) return;
  FOnDemand = false;
  FRequestText = text ? std::move(*text) : FText();
  FRequestVersion = FVersion;
  FRequest = FClient->validateText(FRequestText, true, TValidatorClient::TLane::Live);
}

void TLiveCheck::answered(const TValidatorResult& result) {
  if (FRequest == 0 || result.Id != FRequest) return;
  FRequest = 0;
  const TValidatorText text = std::move(FRequestText);
  FRequestText = {};
  emit checkEnded(result.Status);
  // A helper that crashed or hung tells nothing about the text: the marks stay until a
  // check answers.
  if (result.Status != TValidatorResult::TStatus::Ok) return;
  // The text changed after it was taken: these faults may stand on the wrong lines.
  if (FRequestVersion != FVersion) return;
  publish(result.Messages.isEmpty() ? QList<TDiagnostic>()
                                    : MapDiagnostics(result.Messages, result.Places, text.lines()));
}

void TLiveCheck::libraryChanged() {
  if (FClient->libraryState() == TValidatorClient::TLibraryState::Loading) return;
  if (!active()) {
    FWaiting = false;
    publish({});
    return;
  }
  if (FWaiting) start();
}

void TLiveCheck::publish(const QList<TDiagnostic>& diagnostics) {
  // Empty after empty is not announced, but a list with faults is, even when equal to the last.
  if (diagnostics.isEmpty() && FDiagnostics.isEmpty()) return;
  FDiagnostics = diagnostics;
  emit diagnosticsChanged(FDiagnostics);
}
