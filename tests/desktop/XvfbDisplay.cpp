// SPDX-License-Identifier: GPL-3.0-or-later
#include "XvfbDisplay.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "XClipboard.h"

namespace {

// Windows come and go while they are looked at: a request about a window that has just
// gone is no failure.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Gives what has arrived when a newline, the end of the pipe, an error or the deadline ends the
// reading, so the line may be empty or lack its newline. The timeout covers the whole line: each
// poll gets just the time that is left.
std::string ReadLine(int fd, std::chrono::milliseconds timeout) {
  std::string line;
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (line.empty() || line.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, int(left.count())) <= 0) break;
    char c;
    if (read(fd, &c, 1) != 1) break;
    line += c;
  }
  return line;
}

// Gives "" when the window is gone, or the property is absent, of another type or not made of
// bytes. The limit of 4096 counts 32-bit units, so a text is cut at 16384 bytes.
std::string PropertyText(Display* d, Window w, Atom property, Atom type) {
  Atom actualType;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(d, w, property, 0, 4096, False, type, &actualType, &format, &count, &after,
                         &data) == Success &&
      data) {
    if (format == 8) text.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return text;
}

}  // namespace

TXvfbDisplay::TXvfbDisplay() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // With -noreset the server keeps its state when its last client leaves. setLayout and typeSymbol
  // count on that: they close FDisplay, which may be the one connection left, just after the key
  // map changed.
  TChildSpec spec;
  // -displayfd: the server picks a free display and writes its number once it is ready.
  spec.Argv = {"Xvfb",        "-displayfd", "3",   "-screen", "0",
               "1024x768x24", "-nolisten",  "tcp", "-noreset"};
  // The server is told to write to descriptor 3, so the pipe's write end has to reach it under
  // that number.
  spec.PassFd = fds[1];
  // Terminated rather than killed, the server removes its lock file and socket.
  spec.DeathSignal = SIGTERM;
  FServer = std::make_unique<TChildProcess>(spec);
  // With this copy of the write end still open, ReadLine would see no end of file if the server
  // died early, and would sit out its 60 seconds.
  close(fds[1]);
  std::string number = ReadLine(fds[0], std::chrono::seconds(60));
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  FName = ":" + number;

  // The clipboard is held on a thread of its own (XClipboard.cpp).
  XInitThreads();
  // The handler holds for the whole process, the clipboard's connection included. Xlib's default
  // handler would end the test program at the first request about a vanished window.
  XSetErrorHandler(IgnoreXErrors);
  FDisplay = XOpenDisplay(FName.c_str());
  if (!FDisplay) throw std::runtime_error("cannot connect to Xvfb " + FName);
  int event, error, major, minor;
  if (!XTestQueryExtension(FDisplay, &event, &error, &major, &minor)) {
    throw std::runtime_error("Xvfb has no XTEST extension");
  }
}

TXvfbDisplay::~TXvfbDisplay() {
  // Both connections close before the server stops, since Xlib ends the process when it finds the
  // server gone from under a connection.
  FClipboard.reset();
  if (FDisplay) XCloseDisplay(FDisplay);
  if (FServer) FServer->stop(SIGTERM);
}

void TXvfbDisplay::setLayout(const std::string& layout) {
  TChildSpec spec;
  spec.Argv = {"setxkbmap", "-display", FName, "-layout", layout};
  TChildProcess tool(spec);
  // The exit code is looked at once the tool has ended; a timeout skips that test and throws as
  // well.
  if (!WaitUntil([&] { return !tool.running(); }, std::chrono::seconds(60)) ||
      tool.exitCode() != 0) {
    throw std::runtime_error("setxkbmap " + layout + " failed");
  }
  // A new connection reads the new key map.
  XCloseDisplay(FDisplay);
  // Window ids that a test holds stay good, as they belong to the server and not to this
  // connection.
  FDisplay = XOpenDisplay(FName.c_str());
  if (!FDisplay) throw std::runtime_error("cannot connect to Xvfb " + FName);
}

std::vector<TXWindowInfo> TXvfbDisplay::shownWindows() {
  std::vector<TXWindowInfo> shown;
  Window root, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(FDisplay, DefaultRootWindow(FDisplay), &root, &parent, &children, &count)) {
    return shown;
  }
  const Atom netName = XInternAtom(FDisplay, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(FDisplay, "UTF8_STRING", False);
  // Without a window manager to wrap them in frames, programs' top-level windows are direct
  // children of the root. XQueryTree lists them from the bottom of the stack up, and the result
  // keeps that order.
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(FDisplay, children[i], &a)) continue;
    if (a.map_state != IsViewable || a.override_redirect) continue;
    std::string title = PropertyText(FDisplay, children[i], netName, utf8);
    // Programs that set no UTF-8 title may still have the older WM_NAME. A window with neither is
    // listed with an empty title.
    if (title.empty()) title = PropertyText(FDisplay, children[i], XA_WM_NAME, XA_STRING);
    shown.push_back({children[i], title});
  }
  if (children) XFree(children);
  return shown;
}

std::string TXvfbDisplay::titles() {
  std::string out;
  for (const TXWindowInfo& w : shownWindows()) out += "[" + w.Title + "] ";
  // An untitled window adds "[] ", so an empty string here means that no window is shown.
  return out.empty() ? "(no window shown)" : out;
}

// The window must be viewable: the server refuses the focus to one that is not, and IgnoreXErrors
// swallows that error, so the focus would silently stay where it was.
void TXvfbDisplay::focus(TXWindow window) {
  XRaiseWindow(FDisplay, window);
  XSetInputFocus(FDisplay, window, RevertToPointerRoot, CurrentTime);
  XSync(FDisplay, False);
}

// Finds the key that carries the symbol and plays it between its modifiers. On a US layout "!" is
// the shifted level of the 1 key, so Shift is added; "1" is on the plain level, so shift+1 presses
// just the Shift the caller gave.
void TXvfbDisplay::pressKeysym(unsigned long keysym, std::vector<unsigned long> modifiers) {
  const KeyCode code = XKeysymToKeycode(FDisplay, keysym);
  if (code == 0) throw std::runtime_error("the keyboard layout has no key for a symbol");
  // A symbol on the shifted level of its key needs Shift, as a typist holds it.
  if (XkbKeycodeToKeysym(FDisplay, code, 0, 0) != keysym &&
      XkbKeycodeToKeysym(FDisplay, code, 0, 1) == keysym &&
      std::find(modifiers.begin(), modifiers.end(), XK_Shift_L) == modifiers.end()) {
    modifiers.push_back(XK_Shift_L);
  }
  for (unsigned long m : modifiers) {
    XTestFakeKeyEvent(FDisplay, XKeysymToKeycode(FDisplay, m), True, CurrentTime);
  }
  XTestFakeKeyEvent(FDisplay, code, True, CurrentTime);
  XTestFakeKeyEvent(FDisplay, code, False, CurrentTime);
  // Released in reverse order, as nested keys are: ctrl, shift, key down, then key, shift, ctrl
  // up.
  for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) {
    XTestFakeKeyEvent(FDisplay, XKeysymToKeycode(FDisplay, *m), False, CurrentTime);
  }
  XSync(FDisplay, False);
}

// Cuts the chord at each plus sign: "ctrl+shift+1" gives two modifiers and the key "1". The plus
// key itself has to be written "plus", because "ctrl++" leaves an empty key name, which throws.
void TXvfbDisplay::pressChord(const std::string& chord) {
  std::vector<unsigned long> modifiers;
  std::string part;
  std::istringstream in(chord);
  std::vector<std::string> parts;
  while (std::getline(in, part, '+')) parts.push_back(part);
  if (parts.empty()) throw std::runtime_error("empty key");
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i] == "ctrl")
      modifiers.push_back(XK_Control_L);
    else if (parts[i] == "shift")
      modifiers.push_back(XK_Shift_L);
    else if (parts[i] == "alt")
      modifiers.push_back(XK_Alt_L);
    else
      throw std::runtime_error("unknown modifier " + parts[i]);
  }
  const KeySym sym = XStringToKeysym(parts.back().c_str());
  if (sym == NoSymbol) throw std::runtime_error("unknown key " + parts.back());
  pressKeysym(sym, modifiers);
}

// Capitals get their Shift in pressKeysym. A line break has no key under its character code and
// makes pressKeysym throw, with the text before it already typed.
void TXvfbDisplay::typeText(const std::string& text) {
  // Printable ASCII characters are their own key symbols.
  for (unsigned char c : text) pressKeysym(c, {});
}

void TXvfbDisplay::typeSymbol(const std::string& name) {
  const KeySym sym = XStringToKeysym(name.c_str());
  if (sym == NoSymbol) throw std::runtime_error("unknown key " + name);
  if (XKeysymToKeycode(FDisplay, sym) == 0) {
    int min, max, perCode;
    XDisplayKeycodes(FDisplay, &min, &max);
    KeySym* map = XGetKeyboardMapping(FDisplay, KeyCode(min), max - min + 1, &perCode);
    // 0 can stand for "none found" because X key codes start at 8.
    int spare = 0;
    // Each key code has a row of perCode symbols, starting at (code - min) * perCode; a code is
    // spare when its whole row is NoSymbol.
    for (int code = max; code >= min && !spare; --code) {
      bool empty = true;
      for (int i = 0; i < perCode; ++i)
        empty = empty && map[(code - min) * perCode + i] == NoSymbol;
      if (empty) spare = code;
    }
    XFree(map);
    if (!spare) throw std::runtime_error("no spare key code for " + name);
    // With the symbol on the plain level, pressKeysym adds no Shift. The key keeps it, so a later
    // call for the same symbol skips this block.
    KeySym both[2] = {sym, sym};
    XChangeKeyboardMapping(FDisplay, spare, 2, both, 1);
    XSync(FDisplay, False);
    // The program under test reads the changed map from the notice the server sends it,
    // before the key press that follows.
    XCloseDisplay(FDisplay);
    // XKeysymToKeycode in pressKeysym has to find the new key, so it needs a connection that has
    // read the changed map.
    FDisplay = XOpenDisplay(FName.c_str());
    if (!FDisplay) throw std::runtime_error("cannot connect to Xvfb " + FName);
  }
  pressKeysym(sym, {});
}

// Copies the whole screen. When the server gives no image, the picture stays 0 by 0 with no
// pixels, so check its size before calling at.
TXPicture TXvfbDisplay::picture() {
  TXPicture p;
  XWindowAttributes a;
  const Window root = DefaultRootWindow(FDisplay);
  if (!XGetWindowAttributes(FDisplay, root, &a)) return p;
  XImage* image =
      XGetImage(FDisplay, root, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (!image) return p;
  p.Width = a.width;
  p.Height = a.height;
  p.Pixels.resize(size_t(a.width) * size_t(a.height));
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x)
      p.Pixels[size_t(y) * a.width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
  }
  XDestroyImage(image);
  return p;
}

// Returns when the server has taken the message, not when the window is gone: the program handles
// the request in its own time and may keep the window open.
void TXvfbDisplay::requestClose(TXWindow window) {
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(FDisplay, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(FDisplay, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(FDisplay, window, False, NoEventMask, &e);
  XSync(FDisplay, False);
}
