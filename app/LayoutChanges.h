// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What "Code opmaken" changes in a document, found while the formatter writes the listing
// line by line: whether the document holds the listing already, and otherwise the few
// stored bytes to replace, so that neither the window nor the undo history needs a second
// copy of the whole text. Plain C++, no widgets.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MooFormatter.h"

class TLayoutChanges final : public mooparser::MooFormatSink {
public:
  // `lines`: the document's lines as the formatter reads them (an edited line without its
  // end blanks), lying in `stored`, the stored text (lines joined by LF), where each line's
  // stored bytes run up to the next LF. `caretLine`: the caret's line, from 0. Both must
  // outlive this object's use.
  TLayoutChanges(std::string_view stored, const std::vector<std::string_view>& lines,
                 int caretLine);

  void line(std::string_view text, int32_t from) override;

  // The listing is complete: what follows looks at all of it (the stored text is still
  // read here, not after).
  void finish();
  // Whether the document's text is the listing already.
  bool laidOut() const;

  // A replacement of the stored bytes [From, To) by Text (which lies in this object).
  struct TEdit {
    std::size_t From = 0;
    std::size_t To = 0;
    std::string_view Text;
  };
  // The edits that turn the stored text into the listing with the end blanks of its lines
  // dropped (as the editor drops them on the lines an edit touches), edit(i) for i below
  // editCount(), in the order of the text and apart from each other: made from the last
  // one backwards, each keeps its place.
  std::size_t editCount() const;
  TEdit edit(std::size_t index) const;

  // The line of the result (from 0) that the caret goes to: the statement it was on, the
  // last one that begins on or before its line.
  int caretTarget() const { return FCaretTarget; }

private:
  // An edit as it is kept until the end: its text at FEditTexts[TextAt].
  struct TPlanned {
    std::size_t From;
    std::uint32_t Removed;
    std::uint32_t Length;
    std::size_t TextAt;
  };
  std::string_view storedLine(int index) const;
  std::size_t storedStart(int index) const;
  char storedAt(std::size_t pos) const;
  int oldCount() const { return int(FLines.size()); }
  // The document lines from FNextOld up to `oldEnd` give way to the listing's lines in
  // FNew: the edits they need.
  void closeGroup(int oldEnd);
  void planLineEdits(int oldFirst, std::string_view text);
  void planGroupEdit(int oldFirst, int oldEnd, std::string_view text);
  void plan(std::size_t from, std::size_t to, std::string_view text);
  void joinIfReflowing();
  static constexpr std::size_t MaxReflowingEdits = 64;

  std::string_view FStored;
  const std::vector<std::string_view>& FLines;
  const int FCaretLine;
  int FCaretTarget = 0;
  bool FPastCaret = false;
  int FListed = 0;    // lines the listing has so far
  bool FSame = true;  // and the document's lines are the same, one for one
  int FNextOld = 0;   // the first document line not yet matched or given way
  std::string FNew;   // an LF, then the listing's lines that wait for a match
  std::deque<TPlanned> FPlanned;
  std::string FEditTexts;
  std::size_t FReflowing = 0;  // planned edits that change the number of lines
  std::string FJoined;         // the text of many of those joined into one edit
  std::optional<TEdit> FJoinedEdit;
};
