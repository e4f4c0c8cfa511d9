// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckSyntax.h"

#include "ValidatorClient.h"

#include <QMessageBox>

#include <algorithm>
#include <cmath>

namespace {

const QString ProblemTitle = QStringLiteral("Controleer Syntax");

void warn(QWidget* owner, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, owner);
  // Messages are the library's plain text; never let the box read them as markup.
  box.setTextFormat(Qt::PlainText);
  // exec() blocks here but keeps an event loop turning, so answers to other requests and even a
  // new run() can arrive while the box is open.
  box.exec();
}

QString seconds(std::chrono::milliseconds timeout) {
  // Dividing by 1000.0 keeps the fraction for ceil to round up: 1500 ms reads as 2 seconds, and
  // 200 ms as 1 rather than 0.
  const auto n = static_cast<long long>(std::ceil(timeout.count() / 1000.0));
  return n == 1 ? QStringLiteral("1 seconde") : QStringLiteral("%1 seconden").arg(n);
}

}  // namespace

QString CheckSyntaxText(const QStringList& messages) {
  // LF then CR, deliberately in that order (not CR LF); nothing after the last one.
  return messages.join(QStringLiteral("\n\r"));
}

void ShowCheckSyntaxResult(QWidget* owner, const TValidatorResult& result,
                           std::chrono::milliseconds timeout, const TIsWarning& isWarning) {
  using TStatus = TValidatorResult::TStatus;
  switch (result.Status) {
    case TStatus::Ok:
      // A negative count also opens a box, though it brings no messages: the text is then empty.
      if (result.Count != 0) {
        // all_of is true for an empty list, so without the isEmpty() test a negative result would
        // be titled as warnings. An unset isWarning must not be called either.
        const bool warningsOnly =
            isWarning && !result.Messages.isEmpty() &&
            std::all_of(result.Messages.begin(), result.Messages.end(), isWarning);
        warn(owner,
             warningsOnly ? QStringLiteral("Code bevat waarschuwingen")
                          : QStringLiteral("Code bevat fouten"),
             CheckSyntaxText(result.Messages));
      }
      break;
    case TStatus::Crashed:
      warn(owner, ProblemTitle,
           QStringLiteral("De controlebibliotheek is vastgelopen; je tekst is niet veranderd."));
      break;
    case TStatus::TimedOut:
      warn(owner, ProblemTitle,
           QStringLiteral("De controlebibliotheek gaf na %1 nog geen antwoord en is gestopt; "
                          "je tekst is niet veranderd.")
               .arg(seconds(timeout)));
      break;
    case TStatus::Superseded: break;
  }
}

// The owner deletes this object as its child; the client is only borrowed and must outlive every
// run().
TCheckSyntax::TCheckSyntax(QWidget* owner, TValidatorClient* client)
    : QObject(owner), FOwner(owner), FClient(client) {
  connect(client, &TValidatorClient::finished, this, &TCheckSyntax::answered);
}

void TCheckSyntax::run(const TValidatorText& text) {
  // The client queues its answers, so finished() cannot arrive before the id is stored here. Ids
  // skip 0, which leaves 0 free to mean idle.
  FRequest = FClient->validateText(text, false, TValidatorClient::TLane::Command);
}

void TCheckSyntax::run(const QList<QByteArray>& lines) { run(TValidatorText::FromLines(lines)); }

void TCheckSyntax::answered(const TValidatorResult& result) {
  // finished() reports every request of the client, including the checks while typing, so only the
  // last run's id passes.
  if (result.Id != FRequest || result.Status == TValidatorResult::TStatus::Superseded) return;
  // Cleared before the box opens: a run() made while it is up stores a new id, which clearing
  // afterwards would wipe out.
  FRequest = 0;
  ShowCheckSyntaxResult(FOwner, result, FClient->timeout(), FIsWarning);
  // A library without the entry answers nothing to every check: that says nothing.
  if (result.Status == TValidatorResult::TStatus::Ok && result.Count == 0 && FClient->hasEntry())
    emit nothingFound();
  // Comes after the box has been closed, and after nothingFound() when both are sent.
  emit done();
}
