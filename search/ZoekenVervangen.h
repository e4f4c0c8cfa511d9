// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The search/replace window: a modeless, always-on-top window that finds and replaces
// text in the main editor. It reads the caret and selection, selects what it finds and
// replaces the selection; the searching itself is TextSearch's.

#include <QDialog>

#include <optional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDocumentText;
class TSynEdit;
struct TBufferCoord;

class TfrmZoekenVervangen : public QDialog {
  Q_OBJECT
public:
  // The window belongs to `owner`, the main window.
  explicit TfrmZoekenVervangen(QWidget* owner);
  ~TfrmZoekenVervangen() override;

  void SetEditor(TSynEdit* editor);
  // Finds the next occurrence from the selection's end (or the caret) and selects it.
  bool FindNextMatch();

  void cmdZoekenClick();
  void cmdVolgendeZoekenClick();
  void cmdVervangenClick();
  void cmdAllesVervangenClick();

  QFrame* pnlOK;
  QPushButton* cmdZoeken;
  QPushButton* cmdVolgendeZoeken;
  QFrame* pnlMain;
  QPlainTextEdit* memZoeken;
  QPlainTextEdit* memVervangen;
  QLabel* lblZoekenNaar;
  QLabel* lblVervangenDoor;
  QPushButton* cmdVervangen;
  QPushButton* cmdAllesVervangen;

protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void FormClose(QCloseEvent* event);
  void FormDestroy();

  bool searchTextEmpty() const;
  std::optional<QByteArray> searchText() const;
  QByteArray replacementText() const;
  qsizetype selectionEndOffset(const TDocumentText& doc) const;
  bool selectRange(TBufferCoord begin, TBufferCoord end);
  void placeCaretAtStart();
  void showNotFound(const QString& text);
  bool askStartAgain();
  void layOutPanels();

  TSynEdit* FEditor = nullptr;
};

// The one search window, or null while none exists.
extern TfrmZoekenVervangen* frmZoekenVervangen;

// The main window's Zoeken command: creates the window on first use, owned by
// `mainWindow` and working on `editor`, then shows and activates it with the focus in
// the search box.
void ShowZoekenVervangen(QWidget* mainWindow, TSynEdit* editor);
