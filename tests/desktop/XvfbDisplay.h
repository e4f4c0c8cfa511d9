// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A private X server (Xvfb) and a connection to it that looks at windows and types as a
// keyboard does: key events go through the XTEST extension, so the program under test
// receives them exactly as from a real keyboard (key codes, modifier state, the symbols
// the keyboard layout gives). There is no window manager: focus is set explicitly.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

using TXWindow = unsigned long;

// A picture of a window: 0xRRGGBB per pixel, row by row.
struct TXPicture {
  int Width = 0;
  int Height = 0;
  std::vector<unsigned> Pixels;
  unsigned at(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
};

struct TXWindowInfo {
  TXWindow Id = 0;
  std::string Title;
};

class TXvfbDisplay {
public:
  // Starts Xvfb on a free display number; throws when it does not come up.
  TXvfbDisplay();
  ~TXvfbDisplay();

  std::string name() const { return FName; }  // ":7"

  // Loads the keyboard layout `layout` ("us", "fr") into the server.
  void setLayout(const std::string& layout);

  // The top-level windows that are on screen (mapped, not override-redirect popups).
  std::vector<TXWindowInfo> shownWindows();
  std::string titles();  // the shown windows' titles, for failure messages

  // Gives `window` the keyboard focus.
  void focus(TXWindow window);

  // Presses and releases one key with modifiers, written "ctrl+shift+1", "Down",
  // "alt+BackSpace": modifiers ctrl, shift and alt, then an X key symbol name. Shift is
  // added when the layout gives the symbol only on the shifted level (as a typist would).
  void pressChord(const std::string& chord);
  // Types printable ASCII text key by key.
  void typeText(const std::string& text);
  // Types one key symbol ("EuroSign") that the layout may have on no key: a keyboard
  // with such a key is made by giving the symbol to a key code that has none, as a
  // user's own layout gives it to a key.
  void typeSymbol(const std::string& name);

  // The clipboard (the CLIPBOARD selection) as UTF-8 text, asked of its owner; "" when
  // nobody holds it or the owner does not answer.
  std::string clipboardText();
  // Holds the clipboard with `utf8` as its text (for a paste), until the display goes or
  // another program takes the clipboard.
  void offerClipboard(const std::string& utf8);
  void resetClipboard();

  // What the screen shows now.
  TXPicture picture();

  // The window manager's close request (WM_DELETE_WINDOW), as a title bar's close box
  // sends it.
  void requestClose(TXWindow window);

private:
  void pressKeysym(unsigned long keysym, std::vector<unsigned long> modifiers);

  class TClipboardOwner;
  std::unique_ptr<TClipboardOwner> FClipboard;
  std::unique_ptr<TChildProcess> FServer;
  std::string FName;
  struct _XDisplay* FDisplay = nullptr;
};
