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

// The main window's Zoeken command. `window` is the main window's own search window
// (null before the first use and once it was closed): made then, owned by `mainWindow`
// and working on `editor` for good, it is shown and activated with the focus in the
// search box, and returned. Each main window keeps its own, so that a search never
// reaches another window's text.
TfrmZoekenVervangen* ShowZoekenVervangen(TfrmZoekenVervangen* window, QWidget* mainWindow,
                                         TSynEdit* editor);
