// SPDX-License-Identifier: GPL-3.0-or-later
#include "SynHighlighter.h"

#include <algorithm>
#include <cassert>

// Keeps a highlighter's attributes and tells listeners when their look changes. A setter that
// really alters a value calls OnChange, which a concrete highlighter can connect to
// DefHighlightChange to run the registered hooks. Attributes are owned in one list and exposed
// through a parallel list of raw pointers, whose order gives AttributeIndex its result.
void TSynHighlighterAttributes::SetForeground(TColor c) {
  if (FForeground == c) return;
  FForeground = c;
  Changed();
}

void TSynHighlighterAttributes::SetBackground(TColor c) {
  if (FBackground == c) return;
  FBackground = c;
  Changed();
}

void TSynHighlighterAttributes::SetStyle(TFontStyles s) {
  if (FStyle == s) return;
  FStyle = s;
  Changed();
}

void TSynHighlighterAttributes::Assign(const TSynHighlighterAttributes& source) {
  if (&source == this) return;
  if (FForeground == source.FForeground && FBackground == source.FBackground &&
      FStyle == source.FStyle)
    return;
  // The fields are written directly, since the setters would notify up to three times and show
  // listeners a half-copied look.
  FForeground = source.FForeground;
  FBackground = source.FBackground;
  FStyle = source.FStyle;
  Changed();
}

void TSynHighlighterAttributes::Changed() {
  if (OnChange) OnChange();
}

TSynCustomHighlighter::TSynCustomHighlighter()
    : FWordBreakChars(".,;:\"'!?[](){}^-=+*/\\|<>~@#$%&`") {}

TSynCustomHighlighter::~TSynCustomHighlighter() = default;

TSynHighlighterAttributes* TSynCustomHighlighter::AttributeByName(std::string_view name) const {
  for (TSynHighlighterAttributes* attr : FAttributes)
    if (attr->Name() == name) return attr;
  return nullptr;
}

int TSynCustomHighlighter::AttributeIndex(const TSynHighlighterAttributes* attr) const {
  if (attr == nullptr) return -1;
  auto it = std::find(FAttributes.begin(), FAttributes.end(), attr);
  return it == FAttributes.end() ? -1 : static_cast<int>(it - FAttributes.begin());
}

int TSynCustomHighlighter::AddChangeHook(std::function<void()> hook) {
  // Ids are never handed out twice, so removing an id a second time cannot hit a later hook.
  const int id = FNextHookId++;
  FChangeHooks.emplace_back(id, std::move(hook));
  return id;
}

void TSynCustomHighlighter::RemoveChangeHook(int id) {
  std::erase_if(FChangeHooks, [id](const auto& entry) { return entry.first == id; });
}

TSynHighlighterAttributes* TSynCustomHighlighter::AddAttribute(
    std::unique_ptr<TSynHighlighterAttributes> attr) {
  assert(attr && AttributeByName(attr->Name()) == nullptr);
  // The raw pointer is taken before the move empties `attr`; it stays valid as the lists grow,
  // because the attribute itself does not move.
  TSynHighlighterAttributes* raw = attr.get();
  FOwnedAttributes.push_back(std::move(attr));
  FAttributes.push_back(raw);
  return raw;
}

void TSynCustomHighlighter::DefHighlightChange() {
  // Run from a copy: a hook may add or remove hooks while the list is walked.
  const auto hooks = FChangeHooks;
  for (const auto& [id, hook] : hooks) {
    // If hook 1 removes hook 2, the copy still holds hook 2, and this check skips it. A hook added
    // during the walk first runs at the next change.
    const bool stillRegistered = std::any_of(FChangeHooks.begin(), FChangeHooks.end(),
                                             [id = id](const auto& e) { return e.first == id; });
    if (stillRegistered && hook) hook();
  }
}
