// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The holder of the clipboard of a desktop test's display (XClipboard.cpp).

#include <X11/Xlib.h>

#include <atomic>
#include <string>
#include <thread>

#include "XvfbDisplay.h"

class TXvfbDisplay::TClipboardOwner {
public:
  // Takes CLIPBOARD on a connection of its own and answers requests for `text` (UTF-8)
  // on a thread of its own, until destroyed.
  TClipboardOwner(const std::string& displayName, std::string text);
  ~TClipboardOwner();

private:
  void serve();

  std::string FText;
  Display* FDisplay = nullptr;
  Window FWindow = 0;
  Atom FClipboard = 0, FTargets = 0, FUtf8 = 0, FPlainUtf8 = 0;
  std::atomic<bool> FStop = false;
  std::thread FThread;
};
