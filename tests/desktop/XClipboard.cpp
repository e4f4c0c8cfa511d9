// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard as a desktop test reads and fills it, through the X selection protocol:
// asking the owner of CLIPBOARD for its text, and holding CLIPBOARD on a connection and a
// thread of its own that answers the pasting program's requests.

#include "XClipboard.h"

#include <X11/Xatom.h>

#include <stdexcept>

// Carries out both sides of an X clipboard transfer. To offer text, the constructor opens a
// connection, takes CLIPBOARD, checks that it got it and then starts the thread; from there on
// serve has that connection to itself until the destructor has joined it. To read text,
// clipboardText asks the current owner to put its text in a property on a throwaway window of the
// test's own connection, waits for the notice and reads the property.
TXvfbDisplay::TClipboardOwner::TClipboardOwner(const std::string& displayName, std::string text)
    : FText(std::move(text)) {
  FDisplay = XOpenDisplay(displayName.c_str());
  if (!FDisplay) throw std::runtime_error("cannot connect to " + displayName);
  FWindow = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), 0, 0, 1, 1, 0, 0, 0);
  FClipboard = XInternAtom(FDisplay, "CLIPBOARD", False);
  FTargets = XInternAtom(FDisplay, "TARGETS", False);
  FUtf8 = XInternAtom(FDisplay, "UTF8_STRING", False);
  FPlainUtf8 = XInternAtom(FDisplay, "text/plain;charset=utf-8", False);
  XSetSelectionOwner(FDisplay, FClipboard, FWindow, CurrentTime);
  XSync(FDisplay, False);
  if (XGetSelectionOwner(FDisplay, FClipboard) != FWindow)
    throw std::runtime_error("the clipboard could not be taken");
  FThread = std::thread([this] { serve(); });
}

TXvfbDisplay::TClipboardOwner::~TClipboardOwner() {
  // The thread sees the flag after at most a 5 ms nap or the event in hand. It works on FDisplay
  // until the join returns, so the connection closes last.
  FStop = true;
  FThread.join();
  XCloseDisplay(FDisplay);
}

void TXvfbDisplay::TClipboardOwner::serve() {
  while (!FStop) {
    if (!XPending(FDisplay)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    XEvent e;
    XNextEvent(FDisplay, &e);
    // A SelectionClear, sent when another program takes the clipboard, is dropped here too: the
    // thread then idles until FStop.
    if (e.type != SelectionRequest) continue;
    const XSelectionRequestEvent& r = e.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    // A request may name no property; the target's atom then serves as the name, and the reply
    // tells the asker where to look.
    reply.xselection.property = r.property ? r.property : r.target;
    if (r.target == FTargets) {
      const Atom offered[] = {FTargets, FUtf8, FPlainUtf8};
      XChangeProperty(FDisplay, r.requestor, reply.xselection.property, XA_ATOM, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(offered), 3);
    } else if (r.target == FUtf8 || r.target == FPlainUtf8) {
      XChangeProperty(FDisplay, r.requestor, reply.xselection.property, r.target, 8,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(FText.data()),
                      int(FText.size()));
    } else {
      // A refusal is answered as well: None as the property ends the asker's wait.
      reply.xselection.property = None;
    }
    XSendEvent(FDisplay, r.requestor, False, NoEventMask, &reply);
    XFlush(FDisplay);
  }
}

void TXvfbDisplay::offerClipboard(const std::string& utf8) {
  // The old owner joins its thread and closes its connection before the new one starts. If the new
  // one throws, FClipboard stays empty.
  FClipboard.reset();
  FClipboard = std::make_unique<TClipboardOwner>(FName, utf8);
}

void TXvfbDisplay::resetClipboard() { FClipboard.reset(); }

std::string TXvfbDisplay::clipboardText() {
  const Atom clipboard = XInternAtom(FDisplay, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(FDisplay, "UTF8_STRING", False);
  const Atom property = XInternAtom(FDisplay, "TOLMAR_TEST_CLIPBOARD", False);
  if (XGetSelectionOwner(FDisplay, clipboard) == None) return {};
  const Window w = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), 0, 0, 1, 1, 0, 0, 0);
  XConvertSelection(FDisplay, clipboard, utf8, property, w, CurrentTime);
  XSync(FDisplay, False);
  std::string text;
  // Kept apart from text, because an owner may hold an empty text; that answer must end the wait
  // too.
  bool answered = false;
  WaitUntil(
      [&] {
        XEvent e;
        while (XCheckTypedWindowEvent(FDisplay, w, SelectionNotify, &e)) {
          answered = true;
          if (e.xselection.property == None) return true;
          Atom type;
          int format;
          unsigned long count, after;
          unsigned char* data = nullptr;
          // The length counts 32-bit units, so 1 << 20 asks for up to 4 MiB.
          if (XGetWindowProperty(FDisplay, w, property, 0, 1 << 20, True, AnyPropertyType, &type,
                                 &format, &count, &after, &data) == Success &&
              data) {
            if (format == 8) text.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
          }
        }
        return answered;
      },
      std::chrono::seconds(10));
  XDestroyWindow(FDisplay, w);
  XSync(FDisplay, False);
  return text;
}
