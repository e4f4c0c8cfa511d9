// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryOffer.h"

#include <QDir>
#include <QMessageBox>

#include "LocalEditFile.h"
#include "RecoveryStartup.h"

namespace {

// Asks the user, in Dutch, what to do with recovery copies and hands the chosen one back to the
// caller. Each offer first gets its candidates from the store and returns nothing, without a
// question, when there are none. The answer also settles what happens to the copies:
// OfferRestore() removes those that were not chosen, while the other two pass theirs to announce()
// whatever the answer. Loading the text of the returned copy is left to the caller.
QString when(const QDateTime& time) {
  return time.toString(QStringLiteral("dd-MM-yyyy 'om' HH:mm:ss"));
}

// Blocks until the box is closed. Anything other than Yes counts as a refusal, and Yes is the
// default button, so pressing Enter accepts.
bool ask(QWidget* owner, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, owner);
  box.setDefaultButton(QMessageBox::Yes);
  // The text contains file paths; as plain text, characters such as < and & in them are shown as
  // they are.
  box.setTextFormat(Qt::PlainText);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace

std::optional<TRecoveryCopy> OfferRestore(QWidget* owner, TRecoveryStartup& startup) {
  const QString& documentPath = startup.documentPath();
  const std::optional<TRecoveryCopy> copy = startup.restorable();
  if (!copy) return std::nullopt;
  const QString what = documentPath.isEmpty() ? QStringLiteral("een naamloos document")
                                              : QDir::toNativeSeparators(documentPath);
  const bool restore =
      ask(owner, QStringLiteral("Herstelkopie"),
          QStringLiteral("De editor is de vorige keer niet netjes afgesloten. Er is een "
                         "herstelkopie van %1, geschreven op %2.\n\n"
                         "Wil je de tekst uit de herstelkopie terugzetten? Er wordt niets "
                         "opgeslagen voordat je zelf opslaat.")
              .arg(what, when(copy->Written)));
  startup.restoreAnswered(restore);
  if (!restore) return std::nullopt;
  return copy;
}

std::optional<TRecoveryCopy> OfferIntoDocument(QWidget* owner, TRecoveryStartup& startup,
                                               const QByteArray& header) {
  const QString& documentPath = startup.documentPath();
  const QList<TRecoveryCopy> same = startup.sameVerb(header);
  if (same.isEmpty()) return std::nullopt;
  const TRecoveryCopy& newest = same.first();
  const QString verb = HeaderVerb(header);
  const bool take =
      ask(owner, QStringLiteral("Herstelkopie van %1").arg(verb),
          QStringLiteral("Er is een herstelkopie van %1 met tekst die niet is opgeslagen (van %2, "
                         "geschreven op %3).\n\n"
                         "Wil je die tekst in dit document zetten? Opslaan schrijft hem dan naar "
                         "%4, zodat de client hem naar de MOO stuurt. De kopie blijft %5 dagen "
                         "bewaard in %6.")
              .arg(verb, QDir::toNativeSeparators(newest.DocumentPath), when(newest.Written),
                   QDir::toNativeSeparators(documentPath))
              .arg(TRecoveryStore::KeepDays)
              .arg(QDir::toNativeSeparators(startup.store().folder())));
  const QList<TRecoveryCopy> told = startup.tell(same);
  if (!take) return std::nullopt;
  return told.first();
}

std::optional<TRecoveryCopy> OfferOrphans(QWidget* owner, TRecoveryStartup& startup) {
  const QList<TRecoveryCopy> orphans = startup.orphans();
  if (orphans.isEmpty()) return std::nullopt;
  QStringList list;
  bool allGone = true;
  for (const TRecoveryCopy& copy : orphans) {
    allGone = allGone && copy.FileGone;
    list << QStringLiteral("%1 (geschreven op %2%3)")
                .arg(QDir::toNativeSeparators(copy.DocumentPath), when(copy.Written),
                     copy.FileGone ? QString()
                                   : QStringLiteral("; het bestand heeft nu een andere tekst"));
  }
  const bool one = orphans.size() == 1;
  const QString intro =
      allGone ? (one ? QStringLiteral("Er is een herstelkopie van een bestand dat niet meer "
                                      "bestaat:")
                     : QStringLiteral("Er zijn herstelkopieën van bestanden die niet meer "
                                      "bestaan:"))
              : (one ? QStringLiteral("Er is een herstelkopie met tekst die niet is opgeslagen:")
                     : QStringLiteral("Er zijn herstelkopieën met tekst die niet is "
                                      "opgeslagen:"));
  const QString question =
      one ? QStringLiteral(
                "Wil je de tekst openen in een apart venster, zodat je eruit "
                "kunt kopiëren? De kopie blijft %1 dagen bewaard in %2.")
          : QStringLiteral(
                "Wil je de nieuwste openen in een apart venster, zodat je eruit "
                "kunt kopiëren? De kopieën blijven %1 dagen bewaard in %2.");
  const bool open =
      ask(owner, QStringLiteral("Herstelkopieën"),
          intro + QStringLiteral("\n\n") + list.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
              question.arg(TRecoveryStore::KeepDays)
                  .arg(QDir::toNativeSeparators(startup.store().folder())));
  const QList<TRecoveryCopy> told = startup.tell(orphans);
  if (!open) return std::nullopt;
  return told.first();
}
