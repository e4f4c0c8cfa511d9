#pragma once

// The highlighter contract the editor control and the print engine drive, line by line:
// SetLineState/ResetLineState, StartLine, then tokens until AtLineEnd. Pure C++: no Qt.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// An RGB colour 0xRRGGBB; an empty optional is "none" (the editor's own colour).
using TColor = std::optional<std::uint32_t>;

enum TFontStyle : std::uint8_t {
  fsBold = 1,
  fsItalic = 2,
  fsUnderline = 4,
  fsStrikeOut = 8,
};
using TFontStyles = std::uint8_t;

class TSynHighlighterAttributes {
public:
  explicit TSynHighlighterAttributes(std::string name) : FName(std::move(name)) {}

  const std::string& Name() const { return FName; }

  TColor Foreground() const { return FForeground; }
  TColor Background() const { return FBackground; }
  TFontStyles Style() const { return FStyle; }

  void SetForeground(TColor c);
  void SetBackground(TColor c);
  void SetStyle(TFontStyles s);

  // Runs after every change of colour or style.
  std::function<void()> OnChange;

private:
  void Changed();

  std::string FName;
  TColor FForeground;
  TColor FBackground;
  TFontStyles FStyle = 0;
};

class TSynCustomHighlighter {
public:
  TSynCustomHighlighter();
  virtual ~TSynCustomHighlighter();
  TSynCustomHighlighter(const TSynCustomHighlighter&) = delete;
  TSynCustomHighlighter& operator=(const TSynCustomHighlighter&) = delete;

  // `text` is NUL-terminated and must stay alive and unchanged while its tokens are read.
  virtual void StartLine(const char* text, std::int32_t index) = 0;
  virtual void NextToken() = 0;
  virtual bool AtLineEnd() const = 0;
  virtual std::string TokenText() const = 0;
  virtual std::int32_t TokenStart() const = 0;
  virtual std::int32_t TokenKind() const = 0;
  virtual TSynHighlighterAttributes* TokenAttribute() const = 0;
  virtual std::uintptr_t LineState() const = 0;
  virtual void SetLineState(std::uintptr_t value) = 0;
  virtual void ResetLineState() = 0;

  virtual TSynHighlighterAttributes* DefaultAttribute(int index) const = 0;
  // The 256-entry set of characters that make up words.
  virtual const bool* IdentifierChars() const = 0;
  virtual std::string LanguageName() const = 0;
  virtual std::string SampleText() const = 0;

  std::string DefaultFilter;
  bool Enabled = true;
  virtual bool FilterIsStored() const = 0;

  const std::vector<TSynHighlighterAttributes*>& Attributes() const { return FAttributes; }

  // Change hooks: run whenever any attribute changes (editors repaint).
  int AddChangeHook(std::function<void()> hook);
  void RemoveChangeHook(int id);

protected:
  void AddAttribute(TSynHighlighterAttributes* attr);
  void DefHighlightChange();

  // The highlighter's default word-break characters (no letter and no '_').
  std::string FWordBreakChars;

private:
  std::vector<TSynHighlighterAttributes*> FAttributes;
  std::vector<std::pair<int, std::function<void()>>> FChangeHooks;
  int FNextHookId = 1;
};
