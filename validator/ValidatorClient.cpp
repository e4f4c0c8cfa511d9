// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValidatorClient.h"

#include "ChildTie.h"
#include "HelperChoice.h"
#include "ProgramFolder.h"
#include "VerbParser.h"

#include <QFile>
#include <QPointer>
#include <QProcess>

using namespace ValidatorProtocol;

namespace {

// A helper that is told to end (its stdin closed) gets this long before it is killed.
constexpr int GentleEndMs = 2000;

} // namespace

TValidatorClient::TValidatorClient(QObject* parent)
    : QObject(parent)
{
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &TValidatorClient::timedOut);
}

TValidatorClient::~TValidatorClient()
{
    FTimer.stop();
    if (FHelper) {
        QProcess* helper = FHelper;
        FHelper = nullptr;
        helper->disconnect(this);
        if (FInFlight) {
            helper->kill();
        } else {
            helper->closeWriteChannel();
            if (!helper->waitForFinished(GentleEndMs))
                helper->kill();
        }
    }
    // This helper and any killed earlier are reaped before their QProcess goes.
    for (QProcess* helper : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        helper->disconnect(this);
        if (helper->state() != QProcess::NotRunning)
            helper->waitForFinished(GentleEndMs);
    }
}

QString TValidatorClient::DefaultHelperPath()
{
    return ProgramFolder() + ProgramFileName(QString::fromLatin1(HelperBaseName));
}

QString TValidatorClient::DefaultLibraryPath()
{
    return ProgramFolder() + TVerbParser::LibraryFileName();
}

void TValidatorClient::setHelper(const QString& program, const QStringList& leadingArguments)
{
    FProgram = program;
    FLeadingArguments = leadingArguments;
    FProgramChosen = true;
}

void TValidatorClient::setTimeout(std::chrono::milliseconds timeout)
{
    FTimeout = timeout;
}

void TValidatorClient::setLibrary(const QString& path, bool startNow)
{
    endHelper(FInFlight.has_value());
    failInFlight(TValidatorResult::TStatus::Crashed);
    FLibraryPath = path;
    if (!QFile::exists(path)) {
        setState(TLibraryState::Missing, false);
        if (FPending) {
            answerLater({FPending->Id, TValidatorResult::TStatus::Ok, 0, {}, {}});
            FPending.reset();
        }
        return;
    }
    FLoadError.clear();
    setState(TLibraryState::Loading, false);
    if (startNow)
        startHelper();
    sendNext();
}

void TValidatorClient::startHelperNow()
{
    if (!FHelper && FState == TLibraryState::Loading)
        startHelper();
}

uint32_t TValidatorClient::validate(const QList<QByteArray>& lines)
{
    return request(lines, false);
}

uint32_t TValidatorClient::validateWithPlaces(const QList<QByteArray>& lines)
{
    return request(lines, true);
}

uint32_t TValidatorClient::request(const QList<QByteArray>& lines, bool wantPlaces)
{
    const uint32_t id = FNextId++;
    if (FNextId == 0)
        FNextId = 1;

    if (FState == TLibraryState::Missing) {
        answerLater({id, TValidatorResult::TStatus::Ok, 0, {}, {}});
        return id;
    }
    if (FPending)
        answerLater({FPending->Id, TValidatorResult::TStatus::Superseded, 0, {}, {}});
    if (FInFlight && !FInFlight->Superseded) {
        FInFlight->Superseded = true;
        answerLater({FInFlight->Id, TValidatorResult::TStatus::Superseded, 0, {}, {}});
    }
    FPending = TRequest{id, EncodeValidateRequest(id, lines), false, wantPlaces};
    sendNext();
    return id;
}

void TValidatorClient::startHelper()
{
    FReader.clear();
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
            if (guard && error == QProcess::FailedToStart)
                helperEnded(guard);
        },
        Qt::QueuedConnection);
    // Unless told otherwise, the helper beside the editor that can load this library.
    const QString program =
        FProgramChosen ? FProgram : HelperPathFor(ProgramFolder(), FLibraryPath);
    helper->start(program, FLeadingArguments + QStringList{FLibraryPath});
    TieChildToThisProcess(helper->processId());
    // Loading the library is held to the same limit as an answer.
    FTimer.start(FTimeout);
}

void TValidatorClient::sendNext()
{
    if (FInFlight || !FPending)
        return;
    if (!FHelper)
        startHelper();
    FInFlight = std::move(FPending);
    FPending.reset();
    // The library's second entry takes the same lines; whether it is there is known only
    // once the helper has loaded the library, so the request's kind is settled here.
    if (FInFlight->WantPlaces && FHasPlaces)
        FInFlight->Frame[0] = static_cast<char>(TKind::Places);
    if (FHelper->state() != QProcess::NotRunning)
        FHelper->write(FInFlight->Frame);
    FInFlight->Frame.clear();
    FTimer.start(FTimeout);
}

void TValidatorClient::readHelper()
{
    if (!FHelper)
        return;
    FReader.append(FHelper->readAllStandardOutput());
    TFrame frame;
    while (FHelper && FReader.next(frame)) {
        switch (frame.Kind) {
        case TKind::Hello: {
            uint32_t version = 0;
            uint32_t flags = 0;
            QByteArray loadError;
            if (!DecodeHello(frame.Payload, version, flags, &loadError) || version != Version) {
                FReader.clear();
                FHelper->kill();
                return;
            }
            FLoadError = QString::fromUtf8(loadError);
            setState((flags & LibraryLoaded) ? TLibraryState::Loaded : TLibraryState::NotLoaded,
                     (flags & ValidateEntry) != 0, (flags & PlacesEntry) != 0);
            if (!FInFlight)
                FTimer.stop();
            break;
        }
        case TKind::Validate:
        case TKind::Places:
        case TKind::Unsupported: {
            if (!FInFlight || frame.Id != FInFlight->Id)
                break;
            TValidatorResult result{frame.Id, TValidatorResult::TStatus::Ok, 0, {}, {}};
            QList<QByteArray> messages;
            const bool decoded =
                frame.Kind == TKind::Unsupported
                || (frame.Kind == TKind::Validate
                    && DecodeValidateReply(frame.Payload, result.Count, messages))
                || (frame.Kind == TKind::Places
                    && DecodePlacesReply(frame.Payload, result.Count, messages, result.Places));
            if (!decoded) {
                FHelper->kill(); // out of step: what it says next cannot be trusted
                return;
            }
            for (const QByteArray& message : messages)
                result.Messages.append(QString::fromLatin1(message));
            const bool wanted = !FInFlight->Superseded;
            FInFlight.reset();
            FTimer.stop();
            if (wanted)
                answerLater(result);
            sendNext();
            break;
        }
        }
    }
    // A broken stream is a broken helper: killing it reports the request as crashed.
    if (FHelper && FReader.failed())
        FHelper->kill();
}

void TValidatorClient::helperEnded(QProcess* helper)
{
    if (helper != FHelper) {
        helper->deleteLater();
        return;
    }
    // An answer written just before the end still counts.
    readHelper();
    if (helper != FHelper)
        return;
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

void TValidatorClient::timedOut()
{
    if (FState == TLibraryState::Loading) {
        FLoadError = QStringLiteral("het laden duurde langer dan %1 s").arg(FTimeout.count() / 1000.0);
        setState(TLibraryState::NotLoaded, false);
    }
    failInFlight(TValidatorResult::TStatus::TimedOut);
    endHelper(true);
    sendNext();
}

void TValidatorClient::endHelper(bool kill)
{
    FTimer.stop();
    if (!FHelper)
        return;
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

void TValidatorClient::failInFlight(TValidatorResult::TStatus status)
{
    if (!FInFlight)
        return;
    if (!FInFlight->Superseded)
        answerLater({FInFlight->Id, status, 0, {}, {}});
    FInFlight.reset();
}

void TValidatorClient::setState(TLibraryState state, bool hasEntry, bool hasPlaces)
{
    if (state == FState && hasEntry == FHasEntry && hasPlaces == FHasPlaces)
        return;
    FState = state;
    FHasEntry = hasEntry;
    FHasPlaces = hasPlaces;
    emit libraryStateChanged(state);
}

void TValidatorClient::answerLater(const TValidatorResult& result)
{
    QMetaObject::invokeMethod(this, [this, result] { emit finished(result); },
                              Qt::QueuedConnection);
}
