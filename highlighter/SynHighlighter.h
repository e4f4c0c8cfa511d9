// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The highlighter contract the editor control and the print engine drive, line by line:
// SetLineState/ResetLineState, StartLine, then tokens until AtLineEnd. Pure C++: no Qt.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// The generic roles a caller may ask DefaultAttribute() for. The editor asks for
// SYN_ATTR_WHITESPACE to find the background behind text whose own background is none.
enum TSynDefaultAttributeIndex : int {
  SYN_ATTR_COMMENT = 0,
  SYN_ATTR_IDENTIFIER = 1,
  SYN_ATTR_KEYWORD = 2,
  SYN_ATTR_STRING = 3,
  SYN_ATTR_WHITESPACE = 4,
  SYN_ATTR_SYMBOL = 5,
};

class TSynHighlighterAttributes {
public:
  // A new attribute has both colours none and an empty style.
  explicit TSynHighlighterAttributes(std::string name) : FName(std::move(name)) {}
  TSynHighlighterAttributes(const TSynHighlighterAttributes&) = delete;
  TSynHighlighterAttributes& operator=(const TSynHighlighterAttributes&) = delete;

  const std::string& Name() const { return FName; }

  TColor Foreground() const { return FForeground; }
  TColor Background() const { return FBackground; }
  TFontStyles Style() const { return FStyle; }

  // Each setter notifies only when the value really changes.
  void SetForeground(TColor c);
  void SetBackground(TColor c);
  void SetStyle(TFontStyles s);
  // Takes over colours and style of `source` (not its name), notifying once if any differ.
  void Assign(const TSynHighlighterAttributes& source);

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
  // Length of the current token in bytes; the same as TokenText().size() without the copy.
  virtual std::int32_t TokenLength() const { return static_cast<std::int32_t>(TokenText().size()); }
  virtual std::int32_t TokenStart() const = 0;
  virtual std::int32_t TokenKind() const = 0;
  // The current token's attribute, or nullptr ("none", e.g. at the end of the line).
  virtual TSynHighlighterAttributes* TokenAttribute() const = 0;
  virtual std::uintptr_t LineState() const = 0;
  virtual void SetLineState(std::uintptr_t value) = 0;
  virtual void ResetLineState() = 0;
  // True when every line's scan begins in the reset state whatever came before it (no
  // token continues onto the next line): an editor may then colour any line without
  // scanning the lines above it.
  virtual bool IndependentLines() const { return false; }

  // nullptr for an index without an attribute.
  virtual TSynHighlighterAttributes* DefaultAttribute(int index) const = 0;
  // The 256-entry set of characters that make up words.
  virtual const bool* IdentifierChars() const = 0;
  virtual std::string LanguageName() const = 0;
  virtual std::string SampleText() const = 0;

  std::string DefaultFilter;
  bool Enabled = true;
  virtual bool FilterIsStored() const = 0;

  // Characters that break words for the editor; none is a letter or '_'. The editor's
  // word characters are IdentifierChars() less these.
  const std::string& WordBreakChars() const { return FWordBreakChars; }

  // All attributes, in the order they were created; the highlighter owns them.
  const std::vector<TSynHighlighterAttributes*>& Attributes() const { return FAttributes; }
  // The attribute of that name, or nullptr.
  TSynHighlighterAttributes* AttributeByName(std::string_view name) const;
  // The attribute's place in Attributes(), or -1 (nullptr or not one of ours).
  int AttributeIndex(const TSynHighlighterAttributes* attr) const;

  // Change hooks: run whenever any attribute changes (editors repaint). A hook may remove
  // itself or another hook while it runs.
  int AddChangeHook(std::function<void()> hook);
  void RemoveChangeHook(int id);

protected:
  // Takes ownership and registers the attribute under its name, which must be new.
  TSynHighlighterAttributes* AddAttribute(std::unique_ptr<TSynHighlighterAttributes> attr);
  // The highlighter's change notification: runs every change hook.
  void DefHighlightChange();

  // The highlighter's default word-break characters (no letter and no '_').
  std::string FWordBreakChars;

private:
  std::vector<std::unique_ptr<TSynHighlighterAttributes>> FOwnedAttributes;
  std::vector<TSynHighlighterAttributes*> FAttributes;
  std::vector<std::pair<int, std::function<void()>>> FChangeHooks;
  int FNextHookId = 1;
};
