// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the main window open as with Openen, after the question about unsaved
// changes; the window holds one document, so of several files the first opens. A drag of
// anything else goes on to the widget it reaches: a text dropped on the editor is the
// editor's to insert. Nothing is taken while Code opmaken reads the text.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "Announcer.h"
#include "Main.h"
#include "SynEdit.h"
#include "SynEditView.h"

namespace {

// The files of this computer that a drag carries, in its order; folders and addresses
// elsewhere are no documents to open.
QStringList DraggedFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (QFileInfo(path).isFile()) files.append(path);
  }
  return files;
}

// Takes a drag that carries files, from the moment it enters the window or the editor to
// its drop; every other drag passes by.
class TFileDropFilter : public QObject {
public:
  explicit TFileDropFilter(TfrmMain* window) : QObject(window), FWindow(window) {}

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    // (The window is asked only about drags: other events reach this filter while the
    // window is being taken down.)
    const bool drag = type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
    if (drag && FWindow->formatting()) {
      // Nothing is dropped, file or text, while Code opmaken reads the text.
      static_cast<QDropEvent*>(event)->ignore();
      FTaking = false;
      return true;
    }
    switch (type) {
      case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        FTaking = !DraggedFiles(e->mimeData()).isEmpty() && accept(e);
        return FTaking;
      }
      case QEvent::DragMove: return FTaking && accept(static_cast<QDragMoveEvent*>(event));
      case QEvent::DragLeave: FTaking = false; return false;
      case QEvent::Drop: {
        if (!FTaking) return false;
        FTaking = false;
        auto* e = static_cast<QDropEvent*>(event);
        const QStringList files = DraggedFiles(e->mimeData());
        if (files.isEmpty() || !accept(e)) return true;
        // The drop is answered first: the program the files come from waits for that
        // answer, and would wait on the question about unsaved changes too.
        QTimer::singleShot(0, FWindow, [window = FWindow, files] { window->OpenFiles(files); });
        return true;
      }
      default: return false;
    }
  }

private:
  // The files are read, never taken: a file manager told that they moved removes them.
  static bool accept(QDropEvent* e) {
    if (!(e->possibleActions() & Qt::CopyAction)) return false;
    e->setDropAction(Qt::CopyAction);
    e->accept();
    return true;
  }

  TfrmMain* FWindow;
  bool FTaking = false;
};

}  // namespace

void TfrmMain::AcceptFileDrops() {
  // The editor's area takes drops of its own (texts); the rest of the window through the
  // window itself, which gets the drags that its tool bar and status bar do not take.
  setAcceptDrops(true);
  auto* filter = new TFileDropFilter(this);
  installEventFilter(filter);
  editEditor->view()->viewport()->installEventFilter(filter);
}

void TfrmMain::OpenFiles(const QStringList& paths) {
  if (paths.isEmpty() || !askSaveChanges()) return;
  if (!OpenFile(paths.first()) || paths.size() == 1) return;
  const qsizetype others = paths.size() - 1;
  FAnnouncer->announce(QStringLiteral("Alleen %1 geopend; %2 niet geopend")
                           .arg(QFileInfo(paths.first()).fileName(),
                                others == 1 ? QStringLiteral("1 ander bestand")
                                            : QStringLiteral("%1 andere bestanden").arg(others)),
                       StatusMessageMs);
}
