// SPDX-License-Identifier: GPL-3.0-or-later
#include "Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>
#include <memory>
#include <utility>

#include "Announcer.h"
#include "ButtonImages.h"
#include "CheckSyntax.h"
#include "DiagnosticMapping.h"
#include "DiskWatch.h"
#include "MenuBarKey.h"
#include "MooEditAids.h"
#include "PrintDocument.h"
#include "RecoverySession.h"
#include "SynEdit.h"
#include "SynEditView.h"
#include "SynDiagnostics.h"
#include "SynEditPrint.h"
#include "SynFaultMarks.h"
#include "SynHighlighterLambdaMOO.h"
#include "ValidatorClient.h"
#include "WindowFont.h"
#include "WindowStyle.h"
#include "ZoekenVervangen.h"

TfrmMain* frmMain = nullptr;

namespace {

const QString AppTitle = QStringLiteral("Tolmar Editor");
const QString CaptionPrefix = QStringLiteral("Tolmar Editor - ");
const QString Untitled = QStringLiteral("Naamloos");
// The validator helpers start this long after the window's first paint, and at the latest
// this long after the window was made. A check asked for earlier starts its helper at once.
constexpr int HelpersAfterPaintMs = 300;
constexpr int HelpersLatestMs = 1000;
// Filters keep the Windows-style "*.*" in their visible text but match every file.
const QStringList OpenFilters = {
    QStringLiteral("Moo Edit Bestanden (*.moo) (*.moo)"),
    QStringLiteral("Tekst Bestanden (*.txt) (*.txt)"),
    QStringLiteral("Alle Bestanden (*.*) (*)"),
};
const QStringList SaveFilters = {
    QStringLiteral("Moo Edit Bestand (*.moo) (*.moo)"),
    QStringLiteral("Tekst Bestand (*.txt) (*.txt)"),
};

}  // namespace

TfrmMain::TfrmMain(const QStringList& args, QWidget* parent) : QMainWindow(parent) {
  if (!frmMain) frmMain = this;
  InstallWindowStyle();
  createActions();
  createLayout();
  createMenus();
  createToolBar();
  FormCreate(args);
}

TfrmMain::~TfrmMain() {
  FormDestroy();
  if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::ShowError(QWidget* owner, const QString& message) {
  QString text = message;
  // The reasons in the messages (strerror's, the system's) come without a full stop: one is
  // added unless the text ends in a character up to '.' in ASCII (a full stop, a quote, a
  // closing bracket, '!').
  if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
  QMessageBox box(QMessageBox::Critical, AppTitle, text, QMessageBox::Ok, owner);
  box.exec();
}

template <typename F>
auto TfrmMain::guarded(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const EFileError& e) {
    ShowError(this, e.Message());
  } catch (const std::exception& e) {
    ShowError(this, QString::fromLocal8Bit(e.what()));
  }
  return decltype(f())();
}

void TfrmMain::createActions() {
  // Each picture is drawn once, for its tool button and its menu item.
  std::array<QIcon, ButtonImageCount> images;
  auto make = [this, &images](int image, const QString& text) {
    if (images[image].isNull()) images[image] = ButtonImage(image);
    return new QAction(images[image], text, this);
  };
  auto separator = [this] {
    auto* a = new QAction(this);
    a->setSeparator(true);
    return a;
  };

  // Tool buttons: hints, no captions.
  cmdNieuw = make(imgNieuw, QStringLiteral("Nieuw"));
  cmdOpenen = make(imgOpenen, QStringLiteral("Openen"));
  N1 = separator();
  cmdSave = make(imgOpslaan, QStringLiteral("Opslaan"));
  cmdSaveAs = make(imgOpslaanAls, QStringLiteral("Opslaan Als.."));
  N2 = separator();
  cmdZoekenVervangen = make(imgZoeken, QStringLiteral("Zoeken/ Vervangen"));
  ToolButton1 = separator();
  cmdAfdrukken = make(imgAfdrukken, QStringLiteral("Afdrukken"));
  ToolButton3 = separator();
  cmdCheckSyntax = make(imgControleerSyntax, QStringLiteral("Controleer Syntax"));

  // Menu items.
  mnuNieuw = make(imgNieuw, QStringLiteral("Nieuw"));
  mnuNieuw->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  mnuOpenen = make(imgOpenen, QStringLiteral("Openen"));
  mnuOpenen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  N3 = separator();
  mnuOpslaan = make(imgOpslaan, QStringLiteral("Opslaan"));
  mnuOpslaan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  mnuOpslaanAls = make(imgOpslaanAls, QStringLiteral("Opslaan Als..."));
  N4 = separator();
  mnuAfdrukken = make(imgAfdrukken, QStringLiteral("Afdrukken"));
  mnuAfdrukken->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  N5 = separator();
  mnuAfsluiten = make(imgAfsluiten, QStringLiteral("Afsluiten"));

  mnuMainKnippen = make(imgKnippen, QStringLiteral("Knippen"));
  mnuMainKnippen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  mnuMainKopieeren = make(imgKopieeren, QStringLiteral("&Kopieëren"));
  mnuMainKopieeren->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  mnuMainPlakken = make(imgPlakken, QStringLiteral("Plakken"));
  mnuMainPlakken->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  N6 = separator();
  mnuZoeken = make(imgZoeken, QStringLiteral("Zoeken"));
  mnuZoeken->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  // Ctrl+G is bound neither in the editor nor in a menu.
  mnuGaNaarRegel = new QAction(QStringLiteral("Ga naar regel..."), this);
  mnuGaNaarRegel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  N7 = separator();
  mnuHighlight = new QAction(QStringLiteral("Code Highlight"), this);
  mnuHighlight->setCheckable(true);
  mnuHighlight->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  // Lays MOO code out as the server lists it; for coloured (MOO) documents only.
  mnuCodeOpmaken = new QAction(QStringLiteral("Code opmaken"), this);
  mnuCodeOpmaken->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  mnuCodeOpmaken->setEnabled(false);

  // Popup menu of the editor. Its shortcuts are shown, and work through the main menu.
  mnuKnippen = make(imgKnippen, QStringLiteral("K&nippen"));
  mnuKnippen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  mnuKopieeren = make(imgKopieeren, QStringLiteral("&Kopieëren"));
  mnuKopieeren->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  mnuPlakken = make(imgPlakken, QStringLiteral("&Plakken"));
  mnuPlakken->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));

  // A tool button and a menu item of one command share its handler.
  auto bind = [this](QAction* a, auto handler) {
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  bind(cmdNieuw, &TfrmMain::cmdNieuwClick);
  bind(mnuNieuw, &TfrmMain::cmdNieuwClick);
  bind(cmdOpenen, &TfrmMain::cmdOpenenClick);
  bind(mnuOpenen, &TfrmMain::cmdOpenenClick);
  bind(cmdSave, &TfrmMain::cmdSaveClick);
  bind(mnuOpslaan, &TfrmMain::cmdSaveClick);
  bind(cmdSaveAs, &TfrmMain::cmdSaveAsClick);
  bind(mnuOpslaanAls, &TfrmMain::cmdSaveAsClick);
  bind(cmdZoekenVervangen, &TfrmMain::cmdZoekenVervangenClick);
  bind(mnuZoeken, &TfrmMain::cmdZoekenVervangenClick);
  bind(mnuGaNaarRegel, &TfrmMain::mnuGaNaarRegelClick);
  bind(cmdAfdrukken, &TfrmMain::cmdAfdrukkenClick);
  bind(mnuAfdrukken, &TfrmMain::cmdAfdrukkenClick);
  bind(cmdCheckSyntax, &TfrmMain::cmdCheckSyntaxClick);
  bind(mnuAfsluiten, &TfrmMain::mnuAfsluitenClick);
  bind(mnuHighlight, &TfrmMain::mnuHighlightClick);
  bind(mnuCodeOpmaken, &TfrmMain::mnuCodeOpmakenClick);
  bind(mnuKnippen, &TfrmMain::mnuKnippenClick);
  bind(mnuMainKnippen, &TfrmMain::mnuKnippenClick);
  bind(mnuKopieeren, &TfrmMain::mnuKopieerenClick);
  bind(mnuMainKopieeren, &TfrmMain::mnuKopieerenClick);
  bind(mnuPlakken, &TfrmMain::mnuPlakkenClick);
  bind(mnuMainPlakken, &TfrmMain::mnuPlakkenClick);
}

void TfrmMain::createLayout() {
  resize(696, 480);
  setFont(UserInterfaceFont());

  pnlEditor = new QWidget(this);
  auto* layout = new QVBoxLayout(pnlEditor);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);

  tlbButtons = new QToolBar(pnlEditor);
  tlbButtons->setAccessibleName(QStringLiteral("Knoppenbalk"));
  tlbButtons->setIconSize(QSize(16, 16));
  tlbButtons->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tlbButtons->setFixedHeight(24);
  tlbButtons->setMovable(false);
  tlbButtons->setFloatable(false);
  layout->addWidget(tlbButtons);

  editEditor = new TSynEdit(pnlEditor);
  layout->addWidget(editEditor, 1);

  stbEditor = new QStatusBar(pnlEditor);
  FAnnouncer = new TAnnouncer(stbEditor);
  stbEditor->setFixedHeight(21);
  stbEditor->setSizeGripEnabled(false);
  stbEditorPanel = new QLabel(QStringLiteral("Char/Line: 0/0"), stbEditor);
  stbEditorPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A permanent widget stays in view while the bar shows a message on its left.
  stbEditor->addPermanentWidget(stbEditorPanel);
  layout->addWidget(stbEditor);

  setCentralWidget(pnlEditor);
  AcceptFileDrops();

  SynEditPrint = new TSynEditPrint(this);
}

void TfrmMain::createFileDialogs() {
  // Made on first use: a file dialog (its file system model, views and icons) costs more
  // to build than the rest of the window.
  if (dlgOpen) return;
  dlgOpen = new QFileDialog(this);
  dlgOpen->setAcceptMode(QFileDialog::AcceptOpen);
  dlgOpen->setFileMode(QFileDialog::ExistingFile);
  dlgOpen->setNameFilters(OpenFilters);
  dlgOpen->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);

  dlgSave = new QFileDialog(this, QStringLiteral("Opslaan op schijf"));
  dlgSave->setAcceptMode(QFileDialog::AcceptSave);
  dlgSave->setFileMode(QFileDialog::AnyFile);
  dlgSave->setNameFilters(SaveFilters);
  dlgSave->setDefaultSuffix(QStringLiteral("moo"));
  dlgSave->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
}

void TfrmMain::createMenus() {
  mnuMainMenu = menuBar();
  mnuBestand = mnuMainMenu->addMenu(QStringLiteral("Bestand"));
  mnuBestand->addActions(
      {mnuNieuw, mnuOpenen, N3, mnuOpslaan, mnuOpslaanAls, N4, mnuAfdrukken, N5, mnuAfsluiten});
  mnuBewerken = mnuMainMenu->addMenu(QStringLiteral("Bewerken"));
  mnuBewerken->addActions({mnuMainKnippen, mnuMainKopieeren, mnuMainPlakken, N6, mnuZoeken,
                           mnuGaNaarRegel, N7, mnuHighlight, mnuCodeOpmaken});

  AddMenuBarKey(this);

  pumClient = new QMenu(this);
  pumClient->addActions({mnuKnippen, mnuKopieeren, mnuPlakken});
  editEditor->setPopupMenu(pumClient);
}

void TfrmMain::createToolBar() {
  tlbButtons->addActions({cmdNieuw, cmdOpenen, N1, cmdSave, cmdSaveAs, N2, cmdZoekenVervangen,
                          ToolButton1, cmdAfdrukken, ToolButton3, cmdCheckSyntax});
  // Tab reaches the buttons once Ctrl+Tab has left the editor (see keyPressEvent).
  for (QAction* a : tlbButtons->actions()) {
    if (QWidget* w = tlbButtons->widgetForAction(a); w && !a->isSeparator())
      w->setFocusPolicy(Qt::TabFocus);
  }
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
  // The editor keeps Tab for itself; Ctrl+Tab leaves it for the tool bar, so that every
  // button ("Controleer Syntax" has no menu item) is reached without a mouse. Escape there
  // goes back to the text.
  const bool inToolBar = tlbButtons->isAncestorOf(QApplication::focusWidget());
  if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier && !inToolBar) {
    for (QAction* a : tlbButtons->actions()) {
      QWidget* w = tlbButtons->widgetForAction(a);
      if (w && !a->isSeparator() && a->isEnabled()) {
        w->setFocus(Qt::TabFocusReason);
        return;
      }
    }
  }
  if (event->key() == Qt::Key_Escape && inToolBar) {
    editEditor->view()->setFocus(Qt::OtherFocusReason);
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TfrmMain::FormCreate(const QStringList& args) {
  FHighlighter = new TSynLambdaMOOSyn();
  createCheckSyntax();
  // One helper serves the window: the checks while typing and Check Syntax share FParser.
  FDiagnostics = new TSynDiagnostics(editEditor, FAnnouncer, this, FParser);
  FDiagnostics->setLibrary(TValidatorClient::DefaultLibraryPath(), false);
  // A fault in a client's local-edit file is named with the server's number too.
  FDiagnostics->marks()->setNumbering([this] { return ServerLines(); });
  editEditor->view()->viewport()->installEventFilter(this);
  QTimer::singleShot(HelpersLatestMs, this, &TfrmMain::StartValidatorHelpers);
  QTimer::singleShot(HelpersLatestMs, this, &TfrmMain::ShowWindowIcon);
  connect(FCheckSyntax, &TCheckSyntax::nothingFound, FDiagnostics,
          &TSynDiagnostics::showNothingFound);
  connect(this, &QWidget::windowTitleChanged, this, &TfrmMain::UpdateAccessibleTitle);

  connect(editEditor, &TSynEdit::changed, this, &TfrmMain::editEditorChange);
  connect(editEditor, &TSynEdit::charactersRefused, this, &TfrmMain::ShowRefusedCharacters);
  FDiskWatch = new TDiskWatch(this);
  connect(FDiskWatch, &TDiskWatch::fileChanged, this, &TfrmMain::ReloadChangedFile);
  FRecovery = new TRecoverySession(
      TRecoveryStore(),
      [this]() -> std::optional<TRecoverySnapshot> {
        if (!FModified) return std::nullopt;
        auto copy = std::make_shared<const TSynEdit::TTextCopy>(
            editEditor->textCopy(FRecovery->takeRoom()));
        return TRecoverySnapshot{
            FFileName, {}, [copy, lineBreak = LineBreakBytes(FLineBreakStyle)] {
              return copy->text(lineBreak);
            }};
      },
      this);
  // A large text is copied into room made ready beforehand, off the window's thread.
  FRecovery->setRoomSize([this]() -> qsizetype {
    constexpr qsizetype Large = 1 << 20;
    const qsizetype length = editEditor->storedLength();
    return length < Large ? 0 : length + length / 8 + 65536;
  });
  connect(editEditor, &TSynEdit::changed, FRecovery, &TRecoverySession::documentChanged);
  connect(FRecovery, &TRecoverySession::failingChanged, this, &TfrmMain::ShowRecoveryFailing);
  connect(editEditor, &TSynEdit::focusReceived, this, &TfrmMain::UpdateCaretStatus);
  connect(editEditor, &TSynEdit::mousePressed, this, &TfrmMain::UpdateCaretStatus);
  connect(editEditor, &TSynEdit::keyReleased, this, &TfrmMain::UpdateCaretStatus);

  const QString path = args.join(QLatin1Char(' '));
  if (!path.isEmpty() && QFileInfo(path).isFile()) {
    guarded([&] { LoadDocument(path); });
  }
  if (FFileName.isEmpty()) setWindowTitle(CaptionPrefix + Untitled);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && watched == editEditor->view()->viewport()) {
    watched->removeEventFilter(this);
    QTimer::singleShot(0, this, &TfrmMain::ShowWindowIcon);
    // Once the window is on the screen and the display server has drawn it: a helper
    // loading its libraries on the other processor would slow that down.
    QTimer::singleShot(HelpersAfterPaintMs, this, &TfrmMain::StartValidatorHelpers);
  }
  return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::ShowWindowIcon() {
  if (windowIcon().isNull()) setWindowIcon(ApplicationIcon());
}

void TfrmMain::StartValidatorHelpers() {
  if (FHelpersStarted) return;
  FHelpersStarted = true;
  FParser->startHelperNow();
  FDiagnostics->startHelper();
}

void TfrmMain::FormDestroy() {
  // This window's search window goes first, so that it never sees a dead editor.
  delete frmZoekenVervangen.data();
  DiscardRecoveryCopy();
  delete FRecovery;
  FRecovery = nullptr;
  delete FDiagnostics;
  FDiagnostics = nullptr;
  delete FCheckSyntax;
  FCheckSyntax = nullptr;
  delete FParser;
  FParser = nullptr;
  editEditor->setHighlighter(nullptr);
  delete FMooAids;
  FMooAids = nullptr;
  delete FHighlighter;
  FHighlighter = nullptr;
}

void TfrmMain::LoadDocument(const QString& path) {
  // The file is read before anything switches, so a file that cannot be read leaves the
  // path, caption and colouring with the text on screen.
  TFileStamp stamp;
  TDocumentImage image = ParseDocument(ReadDocumentFile(path, &stamp));
  FDiskWatch->remember(path, stamp);
  FFileName = path;
  ApplyHighlighterForFile();
  setWindowTitle(CaptionPrefix + QDir::toNativeSeparators(path));
  // Handed over, so the editor can free it once the text is in.
  editEditor->setText(std::move(image.LfText), image.LineCount);
  FLineBreakStyle = image.Style;
}

void TfrmMain::setColouring(bool on) {
  mnuHighlight->setChecked(on);
  // The font first: the highlighter's styles then take it at once, and the font they
  // would have had before is never loaded.
  editEditor->setFontName(on ? QStringLiteral("Courier New") : QStringLiteral("Courier"));
  editEditor->setHighlighter(on ? FHighlighter : nullptr);
  attachMooFeatures(on);
  FDiagnostics->setColouring(on);
  mnuCodeOpmaken->setEnabled(on);
}

void TfrmMain::ApplyHighlighterForFile() {
  // The extension starts at the last '.', unless a folder separator comes after it.
  const qsizetype cut =
      std::max({FFileName.lastIndexOf(QLatin1Char('.')), FFileName.lastIndexOf(QLatin1Char('/')),
                FFileName.lastIndexOf(QLatin1Char('\\')), FFileName.lastIndexOf(QLatin1Char(':'))});
  const bool moo = cut >= 0 && FFileName.at(cut) == QLatin1Char('.') &&
                   FFileName.mid(cut) == QLatin1String(".moo");
  setColouring(moo);
}

void TfrmMain::mnuHighlightClick() { setColouring(mnuHighlight->isChecked()); }

void TfrmMain::editEditorChange() {
  if (!FModified) {
    FModified = true;
    setWindowTitle(windowTitle() + QLatin1Char('*'));
  }
  UpdateCaretStatus();
}

void TfrmMain::UpdateAccessibleTitle() {
  // What the editor holds, in the words a listener needs: the code, and of which file.
  const QString name = FFileName.isEmpty() ? Untitled : QFileInfo(FFileName).fileName();
  editEditor->setAccessibleTitle(QStringLiteral("Code van ") + name);
}

void TfrmMain::UpdateCaretStatus() {
  const TBufferCoord caret = editEditor->caretXY();
  stbEditorPanel->setText(QStringLiteral("Regel/Karakter: %1/%2").arg(caret.Line).arg(caret.Char));
}

bool TfrmMain::askSaveChanges() {
  if (!FModified) return true;
  // For an untitled document the question ends at "in", with no name: none is made up for
  // a document that has none yet, and Yes goes on to ask for one.
  QMessageBox box(QMessageBox::Question, QStringLiteral("Wijzigingen opslaan"),
                  QStringLiteral("Wil je de wijzigingen opslaan in ") + FFileName,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  box.setDefaultButton(QMessageBox::Yes);
  const int answer = box.exec();
  if (answer == QMessageBox::Yes) return cmdSaveClick();
  return answer == QMessageBox::No;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  if (FFormatting) {
    // Once the result is in, the window closes as asked, the question first.
    FCloseAfterFormatting = true;
    event->ignore();
    return;
  }
  event->setAccepted(askSaveChanges());
  if (event->isAccepted()) DiscardRecoveryCopy();
}

void TfrmMain::cmdNieuwClick() {
  if (!askSaveChanges()) return;
  FFileName.clear();
  FDiskWatch->forget();
  DiscardRecoveryCopy();
  editEditor->clearLines();
  FModified = false;
  setWindowTitle(CaptionPrefix + Untitled);
}

void TfrmMain::cmdOpenenClick() {
  if (!askSaveChanges()) return;
  createFileDialogs();
  if (dlgOpen->exec() != QDialog::Accepted) return;
  const QStringList files = dlgOpen->selectedFiles();
  if (!files.isEmpty() && QFileInfo(files.first()).isFile()) OpenFile(files.first());
}

bool TfrmMain::OpenFile(const QString& path) {
  return guarded([&] {
    LoadDocument(path);
    FModified = false;
    DiscardRecoveryCopy();
    return true;
  });
}

void TfrmMain::saveTo() {
  TFileStamp stamp;
  WriteDocumentFile(FFileName, editEditor->text(LineBreakBytes(FLineBreakStyle)), &stamp);
  FDiskWatch->remember(FFileName, stamp);
  DiscardRecoveryCopy();
  ApplyHighlighterForFile();
  FModified = false;
  setWindowTitle(CaptionPrefix + QDir::toNativeSeparators(FFileName));
}

bool TfrmMain::cmdSaveClick() {
  if (FFileName.isEmpty()) return cmdSaveAsClick();
  if (!FDiskWatch->mayOverwrite(FFileName)) return false;
  return guarded([&] {
    saveTo();
    return true;
  });
}

bool TfrmMain::cmdSaveAsClick() {
  createFileDialogs();
  if (dlgSave->exec() != QDialog::Accepted) return false;
  const QStringList files = dlgSave->selectedFiles();
  if (files.isEmpty()) return false;
  // The new path is kept even when the save to it fails: the caption still names the old
  // file until a save works, and the next Opslaan tries the path the user chose.
  FFileName = files.first();
  return cmdSaveClick();
}

void TfrmMain::mnuAfsluitenClick() { close(); }

void TfrmMain::ReloadChangedFile() {
  // Unsaved edits are left alone; the save will ask before it overwrites the file. While
  // Code opmaken reads the text, the next activation looks again.
  if (FModified || FFormatting) return;
  const TBufferCoord caret = editEditor->caretXY();
  try {
    LoadDocument(FFileName);
  } catch (const EFileError&) {
    return;  // unreadable for now: the text stays, and the next activation tries again
  }
  editEditor->setCaretXY({std::min(caret.Line, std::max(1, editEditor->lineCount())), caret.Char});
}

void TfrmMain::mnuKnippenClick() { editEditor->cut(); }
void TfrmMain::mnuKopieerenClick() { editEditor->copy(); }
void TfrmMain::mnuPlakkenClick() { editEditor->paste(); }

void TfrmMain::cmdZoekenVervangenClick() {
  frmZoekenVervangen = ShowZoekenVervangen(frmZoekenVervangen, this, editEditor);
}

void TfrmMain::cmdAfdrukkenClick() { PrintDocument(); }

void TfrmMain::PrintDocument() {
  guarded([&] { ::PrintDocument(this, editEditor, *SynEditPrint, windowTitle()); });
}
