// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window: one document in the editor control, its path and modified state shown
// in the caption, the file commands, the clipboard commands, colouring, search, printing
// and the code check.

#include <QMainWindow>
#include <QPointer>

#include "DocumentFile.h"
#include "LocalEditFile.h"
#include "UserSettings.h"

class QAction;
class QCloseEvent;
class QKeyEvent;
class QFileDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolBar;
class QWidget;
class TAnnouncer;
class TSynEdit;
class TSynEditPrint;
class TCheckSyntax;
class TfrmZoekenVervangen;
class TDiskWatch;
class TRecoverySession;
struct TRecoveryCopy;
class TMooEditAids;
class TMooVariableAids;
class TSynDiagnostics;
class TSynLambdaMOOSyn;
class TValidatorClient;

class TfrmMain : public QMainWindow {
  Q_OBJECT
public:
  // `args` are the command-line arguments after the program's name.
  explicit TfrmMain(const QStringList& args, QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The window's controls and components, in the order the window declares them.
  QWidget* pnlEditor;
  TSynEdit* editEditor;
  QToolBar* tlbButtons;
  QAction* cmdSave;
  QAction* cmdOpenen;
  QAction* N1;
  QAction* N2;
  QAction* cmdSaveAs;
  QFileDialog* dlgOpen = nullptr;  // both made on first use
  QFileDialog* dlgSave = nullptr;
  QMenu* pumClient;
  QAction* mnuKopieeren;
  QAction* mnuPlakken;
  QAction* mnuKnippen;
  QAction* ToolButton1;
  QAction* cmdAfdrukken;
  QAction* cmdZoekenVervangen;
  QAction* cmdCheckSyntax;
  QAction* ToolButton3;
  QStatusBar* stbEditor;
  QLabel* stbEditorPanel;
  QMenuBar* mnuMainMenu;
  QMenu* mnuBestand;
  QAction* mnuOpslaan;
  QAction* mnuOpslaanAls;
  QAction* mnuOpenen;
  QAction* mnuNieuw;
  QAction* N3;
  QAction* N4;
  QAction* mnuAfsluiten;
  QAction* mnuAfdrukken;
  QAction* N5;
  QAction* cmdNieuw;
  QMenu* mnuBewerken;
  QAction* mnuMainKnippen;
  QAction* mnuMainKopieeren;
  QAction* mnuMainPlakken;
  QAction* N6;
  QAction* mnuZoeken;
  QAction* mnuGaNaarRegel;
  QAction* N7;
  QAction* mnuHighlight;
  QAction* mnuCodeOpmaken;
  TSynEditPrint* SynEditPrint;
  // This window's search window, made on first use and gone once closed.
  QPointer<TfrmZoekenVervangen> frmZoekenVervangen;

  // Document state.
  const QString& FileName() const { return FFileName; }
  bool Modified() const { return FModified; }
  // The validator helper's client (tests point it at another library).
  TValidatorClient* Parser() const { return FParser; }
  TRecoverySession* Recovery() const { return FRecovery; }
  // The checks as the user types and their marks.
  TSynDiagnostics* Diagnostics() const { return FDiagnostics; }
  // The MOO editing aids while colouring is on, else nullptr.
  TMooEditAids* MooAids() const { return FMooAids; }
  // The marks of the variable under the caret and its rename, while colouring is on.
  TMooVariableAids* MooVariables() const { return FMooVariables; }

  // Commands (tool buttons and menu items).
  void cmdNieuwClick();
  void cmdOpenenClick();
  bool cmdSaveClick();
  bool cmdSaveAsClick();
  void mnuHighlightClick();
  void mnuAfsluitenClick();
  void mnuKnippenClick();
  void mnuKopieerenClick();
  void mnuPlakkenClick();
  void cmdZoekenVervangenClick();
  void cmdAfdrukkenClick();
  void cmdCheckSyntaxClick();
  void mnuCodeOpmakenClick();
  // Code opmaken is at work on a long verb and the window waits for its result
  // (MainMooCode.cpp): nothing may change the text until it is in.
  bool formatting() const { return FFormatting; }
  // Asks for a line and puts the caret at its start; a local-edit file's number may be the
  // server's.
  void mnuGaNaarRegelClick();
  // Where a client's local-edit file has its header and footer, and how the server
  // numbers the document's lines (as the editor does for a plain one).
  TLocalEditWrapper LocalEditWrapper() const;
  TServerLines ServerLines() const;

  void LoadDocument(const QString& path);
  // Opens the first of `paths` as Openen does, after the question about unsaved changes,
  // and says in the status bar how many others were not opened (files dropped on the
  // window).
  void OpenFiles(const QStringList& paths);
  // Start-up: offers the recovery copies that an editor which did not close left behind.
  void OfferRecoveryCopies();
  // Shows a recovery copy's text as this window's unsaved changes and keeps its copy.
  void RestoreRecoveryCopy(const TRecoveryCopy& copy);
  // Puts a recovery copy's text in place of the document's, as an edit (undoable, and
  // saved to this document's file).
  void TakeRecoveryCopy(const TRecoveryCopy& copy);
  // The document's unsaved changes are saved or given up: its recovery copy goes.
  void DiscardRecoveryCopy();
  // Says in the status bar that the recovery copy could not be written (once for each run
  // of failed writes), and takes it back once a copy is written again.
  void ShowRecoveryFailing(bool failing);
  void ApplyHighlighterForFile();
  void UpdateCaretStatus();
  // Tells in the status bar which typed or pasted characters the document cannot hold.
  void ShowRefusedCharacters(const QString& characters);
  // The editor's name for screen readers, after the document it holds.
  void UpdateAccessibleTitle();
  void PrintDocument();

  // The application's standard error box.
  static void ShowError(QWidget* owner, const QString& message);

protected:
  // Closing the window (close box, the window manager, "Afsluiten") first asks about
  // unsaved changes.
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  // How long a command's outcome stays in the status bar.
  static constexpr int StatusMessageMs = 8000;
  // The helpers that load the validator library start a moment after the window has been
  // painted for the first time (or after it was made, if it is never painted), so that
  // starting them does not hold up the window.
  void StartValidatorHelpers();
  bool FHelpersStarted = false;
  // The window icon, likewise once the window has been painted (or a moment after it was
  // made): set on an X11 window, it is drawn at once at every size the window hands over.
  void ShowWindowIcon();
  // The question about unsaved changes that New, Open and closing ask. True when the
  // command may go on: nothing to save, saved, or "No"; false after "Cancel" or a save
  // that did not happen.
  bool askSaveChanges();
  // Reads `path` into the window in place of the document; false when it cannot be read
  // (the error box has said why).
  bool OpenFile(const QString& path);
  // Files dropped on the window or its editor open (MainDrop.cpp).
  void AcceptFileDrops();
  void FormCreate(const QStringList& args);
  void FormDestroy();
  void editEditorChange();
  void createActions();
  void createMenus();
  void createToolBar();
  void createLayout();
  void createFileDialogs();
  // "Controleer Syntax": its validator client and command, and the button's state.
  void createCheckSyntax();
  // The button is enabled while the library can check and no check of it runs long; its
  // tooltip says why it is grey.
  void UpdateCheckSyntaxState();
  // A check of the button still runs after CheckSlowMs: the status bar says so, and the
  // button waits for its answer.
  void ShowCheckSyntaxSlow();
  void CheckSyntaxAnswered();
  static constexpr int CheckSlowMs = 500;
  QTimer* FCheckSlowTimer = nullptr;
  bool FCheckSlow = false;
  void setColouring(bool on);
  // The MOO features go with MOO colouring (MainMooCode.cpp).
  void attachMooFeatures(bool on);
  void ReloadChangedFile();
  void saveTo();
  // Runs a command; an error ends it and is shown in the standard error box.
  template <typename F>
  auto guarded(F&& f) -> decltype(f());

  TSynLambdaMOOSyn* FHighlighter = nullptr;
  QString FFileName;
  bool FModified = false;
  TValidatorClient* FParser = nullptr;
  TCheckSyntax* FCheckSyntax = nullptr;
  TDiskWatch* FDiskWatch = nullptr;
  TRecoverySession* FRecovery = nullptr;
  TSynDiagnostics* FDiagnostics = nullptr;
  // Every status-bar notice goes through it, so a screen reader speaks it.
  TAnnouncer* FAnnouncer = nullptr;
  // The MOO editing aids, attached to the editor while colouring is on.
  TMooEditAids* FMooAids = nullptr;
  TMooVariableAids* FMooVariables = nullptr;
  TLineBreakStyle FLineBreakStyle = TLineBreakStyle::CRLF;
  // The user said the client sends an empty line after every line (kept between starts).
  bool FServerDoubled = StoredServerDoubled();
  bool FFormatting = false;
  bool FCloseAfterFormatting = false;  // the window was asked to close meanwhile
};

extern TfrmMain* frmMain;
