// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Recovery copies: while a document has unsaved changes the editor keeps a copy of it
// (its bytes as Save would write them, and the path it belongs to) in the user's state
// folder, so that a crash, a kill or a power cut costs a few seconds of typing at most.
//
// A copy is one file in the folder, named after the editor process that writes it
// ("<pid>-<start time>-<n>.recovery", never anything like the verb's own name, which a
// MOO client watches), holding two header lines and then the document's bytes:
//
//   TOLMAR-RECOVERY 1
//   <the document's path in UTF-8, percent-encoded; empty for an untitled document>
//
// A copy that the user has been told about at start-up because its text is nowhere else
// (its file is gone, or holds another text) is renamed to end in ".orphan"; copies of
// editors that no longer run are removed after 14 days.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct TRecoveryCopy {
  QString File;            // full path of the copy
  QString DocumentPath;    // the path it belongs to; empty for an untitled document
  QDateTime Written;       // when it was last written
  bool Live = false;       // the editor that writes it still runs
  bool Announced = false;  // the user has been told about it as an orphan
  // Only for a copy that may be an orphan (see TRecoveryStore::list):
  bool FileGone = false;           // its file no longer exists
  bool InFile = false;             // its file holds its text: nothing was lost
  std::optional<QByteArray> Text;  // its document bytes, as read with the listing
};

// One reading of the folder.
struct TRecoveryListing {
  QList<TRecoveryCopy> Copies;      // newest first
  QList<TRecoveryCopy> Unfinished;  // half-written copies (File and Written)
};

class TRecoveryStore {
public:
  static constexpr int KeepDays = 14;

  // The folder: $XDG_STATE_HOME/tolmar-editor, or ~/.local/state/tolmar-editor when
  // that variable is unset or not an absolute path; on Windows
  // %LOCALAPPDATA%\Tolmar Editor\recovery, in the known local application-data folder
  // when that variable is unset or not an absolute path.
  static QString DefaultFolder();

  explicit TRecoveryStore(const QString& folder = DefaultFolder());
  const QString& folder() const { return FFolder; }

  // A name for a new copy of this process, unique within it.
  QString newCopyFile() const;

  // Writes a copy atomically (a complete new file renamed into place), creating the
  // folder (mode 0700, or on Windows an access list of the user alone) and the copy
  // readable by the user alone. False when that failed.
  bool write(const QString& file, const QString& documentPath, const QByteArray& bytes) const;
  // The document bytes of a copy; nothing when it cannot be read or is not a copy.
  static std::optional<QByteArray> readText(const QString& file);
  // The copy's text as the listing read it, else as its file holds it now.
  static std::optional<QByteArray> textOf(const TRecoveryCopy& copy);
  static void remove(const QString& file);
  // Moves a copy to another name in the folder (an editor takes over a copy).
  static bool rename(const QString& from, const QString& to);

  // Every copy in the folder, newest first.
  QList<TRecoveryCopy> copies() const;
  // The folder read once, as start-up needs it: every copy, and for each copy of an ended
  // editor that nobody was told about, with a path other than `exceptPath` (the document
  // being opened), whether its file is gone or holds its text, and the text itself.
  TRecoveryListing list(const QString& exceptPath) const;
  // Marks an orphan as told about; returns it under its new name.
  TRecoveryCopy announce(const TRecoveryCopy& copy) const;

private:
  static TRecoveryListing listFolder(const QString& folder, const QString* exceptPath);

  QString FFolder;
};
