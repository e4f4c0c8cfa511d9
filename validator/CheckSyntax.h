// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>

class QWidget;
class TValidatorClient;
class TValidatorText;
struct TValidatorResult;

// The messages as one text: LF then CR between each message and the next.
QString CheckSyntaxText(const QStringList& messages);

// Tells a warning among a library's messages (one that the server accepts) from a fault.
using TIsWarning = std::function<bool(QStringView message)>;

// Shows what a check found in a modal box owned by owner: the library's messages in a
// warning box (nothing at all when it reported none), titled for warnings when
// `isWarning` finds every message one, or a warning that the library crashed or did not
// answer within `timeout`. A superseded request shows nothing.
void ShowCheckSyntaxResult(QWidget* owner, const TValidatorResult& result,
                           std::chrono::milliseconds timeout, const TIsWarning& isWarning = {});

// The Check Syntax command. run() hands the text as it is at that moment to the
// validator client and returns; the window goes on working (typing, saving) until the
// answer is shown. A second run while one is under way checks the newer text and the
// older answer is dropped, so one box answers the last click. Its requests go in the
// client's command lane, which the checks while typing never overtake; where they have
// the answer for the same text already, it is not checked again.
class TCheckSyntax : public QObject {
  Q_OBJECT

public:
  TCheckSyntax(QWidget* owner, TValidatorClient* client);

  void run(const TValidatorText& text);
  void run(const QList<QByteArray>& lines);
  // How the box tells warnings from faults (unset: every message is a fault).
  void setWarningTest(TIsWarning isWarning) { FIsWarning = std::move(isWarning); }
  bool running() const { return FRequest != 0; }

signals:
  // The answer to the last run has been shown (or there was nothing to show).
  void done();
  // The last run's answer came from the library and held no messages: the box stayed
  // away, and the window may say so in a quieter place.
  void nothingFound();

private:
  void answered(const TValidatorResult& result);

  QWidget* FOwner;
  TValidatorClient* FClient;
  uint32_t FRequest = 0;
  TIsWarning FIsWarning;
};
