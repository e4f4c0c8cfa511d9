// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValidatorClient.h"

#include "ChildTie.h"
#include "HelperChoice.h"
#include "ProgramFolder.h"
#include "VerbParser.h"

#include <QFile>
#include <QPointer>
#include <QProcess>

#include <algorithm>

using namespace ValidatorProtocol;

namespace {

// A helper that is told to end (its stdin closed) gets this long before it is killed.
constexpr int GentleEndMs = 2000;

}  // namespace

TValidatorClient::TValidatorClient(QObject* parent) : QObject(parent) {
  FTimer.setSingleShot(true);
  connect(&FTimer, &QTimer::timeout, this, &TValidatorClient::timedOut);
}

TValidatorClient::~TValidatorClient() {
  FTimer.stop();
  if (FHelper) {
    QProcess* helper = FHelper;
    FHelper = nullptr;
    helper->disconnect(this);
    if (FInFlight) {
      helper->kill();
    } else {
      helper->closeWriteChannel();
      if (!helper->waitForFinished(GentleEndMs)) helper->kill();
    }
  }
  // This helper and any killed earlier are reaped before their QProcess goes.
  for (QProcess* helper : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
    helper->disconnect(this);
    if (helper->state() != QProcess::NotRunning) helper->waitForFinished(GentleEndMs);
  }
}

QString TValidatorClient::DefaultHelperPath() {
  return ProgramFolder() + ProgramFileName(QString::fromLatin1(HelperBaseName));
}

QString TValidatorClient::DefaultLibraryPath() {
  return ProgramFolder() + TVerbParser::LibraryFileName();
}

void TValidatorClient::setHelper(const QString& program, const QStringList& leadingArguments) {
  FProgram = program;
  FLeadingArguments = leadingArguments;
  FProgramChosen = true;
}

void TValidatorClient::setTimeout(std::chrono::milliseconds timeout) { FTimeout = timeout; }

void TValidatorClient::setLibrary(const QString& path, bool startNow) {
  if (path == FLibraryPath && FState != TLibraryState::Missing) {
    if (startNow) startHelperNow();
    return;
  }
  endHelper(FInFlight.has_value());
  failInFlight(TValidatorResult::TStatus::Crashed);
  FLast.reset();
  FLibraryPath = path;
  if (!QFile::exists(path)) {
    setState(TLibraryState::Missing, false);
    for (const TRequest& request : FPending)
      answerAll(request, {0, TValidatorResult::TStatus::Ok, 0, {}, {}});
    FPending.clear();
    return;
  }
  FLoadError.clear();
  setState(TLibraryState::Loading, false);
  if (startNow) startHelper();
  sendNext();
}

void TValidatorClient::startHelperNow() {
  if (!FHelper && FState == TLibraryState::Loading) startHelper();
}

uint32_t TValidatorClient::validateText(const TValidatorText& text, bool wantPlaces, TLane lane) {
  const uint32_t id = FNextId++;
  if (FNextId == 0) FNextId = 1;

  if (FState == TLibraryState::Missing) {
    answerLater({id, TValidatorResult::TStatus::Ok, 0, {}, {}});
    return id;
  }
  supersede(lane);
  const TAsker asker{id, lane};
  // The library answered this text already.
  if (FLast && FLast->Text == text && serves(FLast->Places, wantPlaces)) {
    TValidatorResult result = FLast->Result;
    result.Id = id;
    answerLater(result);
    return id;
  }
  // It is being checked, or waits to be: one more asker of that request.
  if (FInFlight && FInFlight->Text == text && serves(FInFlight->Places, wantPlaces)) {
    FInFlight->Askers.push_back(asker);
    return id;
  }
  for (TRequest& request : FPending) {
    if (request.Text == text) {
      request.WantPlaces = request.WantPlaces || wantPlaces;
      request.Askers.push_back(asker);
      return id;
    }
  }
  FPending.push_back(TRequest{id, text, wantPlaces, false, {asker}, {}});
  sendNext();
  return id;
}

void TValidatorClient::supersede(TLane lane) {
  const auto drop = [this, lane](TRequest& request) {
    std::erase_if(request.Askers, [this, lane](const TAsker& asker) {
      if (asker.Lane != lane) return false;
      answerLater({asker.Id, TValidatorResult::TStatus::Superseded, 0, {}, {}});
      return true;
    });
  };
  if (FInFlight) drop(*FInFlight);
  for (TRequest& request : FPending) drop(request);
  std::erase_if(FPending, [](const TRequest& request) { return request.Askers.empty(); });
}

void TValidatorClient::startHelper() {
  FReader.clear();
  FHelloSeen = false;
  auto* helper = new QProcess(this);
  FHelper = helper;
  // The library's complaints on stderr reach the editor's stderr, where its author
  // looks for them.
  helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  connect(helper, &QProcess::readyReadStandardOutput, this, &TValidatorClient::readHelper);
  connect(helper, &QProcess::finished, this, [this, helper] { helperEnded(helper); });
  // Queued: a helper that cannot start may say so from inside start().
  connect(
      helper, &QProcess::errorOccurred, this,
      [this, guard = QPointer<QProcess>(helper)](QProcess::ProcessError error) {
        if (guard && error == QProcess::FailedToStart) helperEnded(guard);
      },
      Qt::QueuedConnection);
  // Unless told otherwise, the helper beside the editor that can load this library.
  const QString program = FProgramChosen ? FProgram : HelperPathFor(ProgramFolder(), FLibraryPath);
  helper->start(program, FLeadingArguments + QStringList{FLibraryPath});
  TieChildToThisProcess(helper->processId());
  // Loading the library is held to the same limit as an answer.
  FHelperStarted = TClock::now();
  updateTimer();
}

void TValidatorClient::sendNext() {
  if (FInFlight || FPending.empty()) return;
  if (!FHelper) startHelper();
  FInFlight = std::move(FPending.front());
  FPending.pop_front();
  // The library's second entry takes the same lines; whether it is there is known only
  // once the helper has loaded the library, so the request's kind is settled here.
  FInFlight->Places = FInFlight->WantPlaces && FHasPlaces;
  FInFlight->Sent = TClock::now();
  if (FHelper->state() != QProcess::NotRunning) {
    const QByteArray& payload = FInFlight->Text.payload();
    char header[HeaderSize];
    PutHeader(header, FInFlight->Places ? TKind::Places : TKind::Validate, FInFlight->WireId,
              static_cast<uint32_t>(payload.size()));
    FHelper->write(header, HeaderSize);
    // The text goes into the pipe's buffer as it is: QProcess shares it, no copy.
    FHelper->write(payload);
  }
  updateTimer();
}

void TValidatorClient::updateTimer() {
  // The limit runs from the helper's start until it has said Hello (loading the library),
  // and from the send of the request it works on until the answer.
  if (FInFlight)
    FTimer.start(std::max(
        std::chrono::milliseconds(0),
        std::chrono::ceil<std::chrono::milliseconds>(FInFlight->Sent + FTimeout - TClock::now())));
  else if (FHelper && !FHelloSeen)
    FTimer.start(std::max(
        std::chrono::milliseconds(0),
        std::chrono::ceil<std::chrono::milliseconds>(FHelperStarted + FTimeout - TClock::now())));
  else
    FTimer.stop();
}

void TValidatorClient::readHelper() {
  if (!FHelper) return;
  const QByteArray bytes = FHelper->readAllStandardOutput();
  FReader.append(bytes.constData(), static_cast<size_t>(bytes.size()));
  TFrame frame;
  while (FHelper && FReader.next(frame)) {
    switch (frame.Kind) {
      case TKind::Hello: {
        uint32_t version = 0;
        uint32_t flags = 0;
        std::string loadError;
        if (!DecodeHello(frame.Payload, version, flags, &loadError) || version != Version) {
          FReader.clear();
          FHelper->kill();
          return;
        }
        FHelloSeen = true;
        FLoadError = QString::fromStdString(loadError);
        setState((flags & LibraryLoaded) ? TLibraryState::Loaded : TLibraryState::NotLoaded,
                 (flags & ValidateEntry) != 0, (flags & PlacesEntry) != 0);
        updateTimer();
        break;
      }
      case TKind::Validate:
      case TKind::Places:
      case TKind::Unsupported: {
        if (!FInFlight || frame.Id != FInFlight->WireId) break;
        TValidatorResult result{0, TValidatorResult::TStatus::Ok, 0, {}, {}};
        std::vector<std::string_view> messages;
        std::vector<TPlace> places;
        const bool decoded = frame.Kind == TKind::Unsupported ||
                             (frame.Kind == TKind::Validate &&
                              DecodeValidateReply(frame.Payload, result.Count, messages)) ||
                             (frame.Kind == TKind::Places &&
                              DecodePlacesReply(frame.Payload, result.Count, messages, places));
        if (!decoded) {
          FHelper->kill();  // out of step: what it says next cannot be trusted
          return;
        }
        for (std::string_view message : messages)
          result.Messages.append(
              QString::fromLatin1(message.data(), static_cast<qsizetype>(message.size())));
        result.Places = QList<TPlace>(places.begin(), places.end());
        const TRequest request = std::move(*FInFlight);
        FInFlight.reset();
        FLast = TLastAnswer{request.Text, frame.Kind == TKind::Places, result};
        answerAll(request, result);
        sendNext();
        updateTimer();
        break;
      }
    }
  }
  // A broken stream is a broken helper: killing it reports the request as crashed.
  if (FHelper && FReader.failed()) FHelper->kill();
}

void TValidatorClient::answerAll(const TRequest& request, const TValidatorResult& result) {
  for (const TAsker& asker : request.Askers) {
    TValidatorResult mine = result;
    mine.Id = asker.Id;
    answerLater(mine);
  }
}

void TValidatorClient::helperEnded(QProcess* helper) {
  if (helper != FHelper) {
    helper->deleteLater();
    return;
  }
  // An answer written just before the end still counts.
  readHelper();
  if (helper != FHelper) return;
  FHelper = nullptr;
  helper->disconnect(this);
  helper->deleteLater();
  FTimer.stop();
  if (FState == TLibraryState::Loading) {
    FLoadError = QStringLiteral("het laden is vastgelopen");
    setState(TLibraryState::NotLoaded, false);
  }
  failInFlight(TValidatorResult::TStatus::Crashed);
  sendNext();
}

void TValidatorClient::timedOut() {
  if (FState == TLibraryState::Loading) {
    FLoadError = QStringLiteral("het laden duurde langer dan %1 s").arg(FTimeout.count() / 1000.0);
    setState(TLibraryState::NotLoaded, false);
  }
  failInFlight(TValidatorResult::TStatus::TimedOut);
  endHelper(true);
  sendNext();
}

void TValidatorClient::endHelper(bool kill) {
  FTimer.stop();
  if (!FHelper) return;
  QProcess* helper = FHelper;
  FHelper = nullptr;
  helper->disconnect(this);
  if (helper->state() == QProcess::NotRunning) {
    helper->deleteLater();
    return;
  }
  connect(helper, &QProcess::finished, helper, &QObject::deleteLater);
  if (kill || helper->state() != QProcess::Running) {
    helper->kill();
    return;
  }
  helper->closeWriteChannel();
  QTimer::singleShot(GentleEndMs, helper, [helper] { helper->kill(); });
}

void TValidatorClient::failInFlight(TValidatorResult::TStatus status) {
  if (!FInFlight) return;
  const TRequest request = std::move(*FInFlight);
  FInFlight.reset();
  answerAll(request, {0, status, 0, {}, {}});
}

void TValidatorClient::setState(TLibraryState state, bool hasEntry, bool hasPlaces) {
  if (state == FState && hasEntry == FHasEntry && hasPlaces == FHasPlaces) return;
  FState = state;
  FHasEntry = hasEntry;
  FHasPlaces = hasPlaces;
  emit libraryStateChanged(state);
}

void TValidatorClient::answerLater(const TValidatorResult& result) {
  QMetaObject::invokeMethod(
      this, [this, result] { emit finished(result); }, Qt::QueuedConnection);
}
