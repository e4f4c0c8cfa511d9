# SPDX-License-Identifier: GPL-3.0-or-later
"""A private desktop as a screen reader meets it: an Xvfb display, a session bus of its
own, the accessibility bus that at-spi-bus-launcher starts on it, and keys typed through
XTEST. Everything started here is ended with the session (also when the test fails).

The accessibility client (gi's Atspi) reads the session bus and the display from the
environment when it is first imported, so `AtspiSession.start()` comes before `atspi()`.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import tempfile
import time

LAUNCHER_PLACES = ["/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"]


def launcher_path():
    for place in LAUNCHER_PLACES:
        if os.path.exists(place):
            return place
    return shutil.which("at-spi-bus-launcher")


def wait_until(condition, timeout=60.0, step=0.02, pump=None):
    """Polls `condition` until it holds or the time is up; returns its last value."""
    end = time.monotonic() + timeout
    while True:
        if pump:
            pump()
        value = condition()
        if value or time.monotonic() > end:
            return value
        time.sleep(step)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class XKeys:
    """Keys and clicks through XTEST, as a keyboard and a mouse give them, and what the
    screen shows."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.display = display
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)

    def close(self):
        if self.dpy:
            self.x11.XCloseDisplay(self.dpy)
            self.dpy = None

    def _code(self, name):
        code = self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))
        if not code:
            raise RuntimeError("no key for " + name)
        return code

    def chord(self, chord):
        """One key with modifiers: "ctrl+shift+F8", "Escape", "a"."""
        parts = chord.split("+")
        mods = [{"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}[m] for m in parts[:-1]]
        for m in mods:
            self.xtst.XTestFakeKeyEvent(self.dpy, self._code(m), 1, 0)
        code = self._code(parts[-1])
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        for m in reversed(mods):
            self.xtst.XTestFakeKeyEvent(self.dpy, self._code(m), 0, 0)
        self.x11.XSync(self.dpy, 0)

    def symbol(self, name):
        """Types one key symbol ("EuroSign"); one the layout has on no key is first given to
        a key code that has none, as a user's own layout gives it to a key."""
        sym = self.x11.XStringToKeysym(name.encode())
        if not self.x11.XKeysymToKeycode(self.dpy, sym):
            low, high = ctypes.c_int(), ctypes.c_int()
            self.x11.XDisplayKeycodes(ctypes.c_void_p(self.dpy), ctypes.byref(low), ctypes.byref(high))
            per = ctypes.c_int()
            self.x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
            self.x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                                     ctypes.POINTER(ctypes.c_int)]
            count = high.value - low.value + 1
            table = self.x11.XGetKeyboardMapping(self.dpy, low.value, count, ctypes.byref(per))
            spare = next(code for code in range(high.value, low.value - 1, -1)
                         if all(table[(code - low.value) * per.value + i] == 0
                                for i in range(per.value)))
            self.x11.XFree(table)
            both = (ctypes.c_ulong * 2)(sym, sym)
            self.x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                        ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
            self.x11.XChangeKeyboardMapping(self.dpy, spare, 2, both, 1)
            self.x11.XSync(self.dpy, 0)
            # A new connection reads the changed map.
            display = self.display
            self.close()
            self.dpy = self.x11.XOpenDisplay(display.encode())
        self.chord(name)

    def colours(self, x, y, width, height):
        """The colours (0xRRGGBB) shown in a rectangle of the screen, as a set."""
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        z_pixmap = 2
        image = self.x11.XGetImage(self.dpy, self.x11.XDefaultRootWindow(self.dpy), int(x), int(y),
                                   int(width), int(height), 0xFFFFFFFF, z_pixmap)
        if not image:
            return set()
        im = image.contents
        if im.bits_per_pixel != 32:
            raise RuntimeError("a screen of %d bits per pixel" % im.bits_per_pixel)
        raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        found = set()
        for row in range(im.height):
            line = raw[row * im.bytes_per_line: row * im.bytes_per_line + 4 * im.width]
            # Blue, green, red and a spare byte per pixel (the server's byte order here).
            found.update(int.from_bytes(line[i:i + 3], "little") for i in range(0, len(line), 4))
        self.x11.XFree(im.data)
        self.x11.XFree(image)
        return found

    def click(self, x, y):
        # A click activates the window under it (there is no window manager).
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, int(x), int(y), 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x11.XSync(self.dpy, 0)


class AtspiSession:
    def __init__(self):
        self.children = []
        self.folder = tempfile.mkdtemp(prefix="tolmar-atspi-")
        self.env = {}
        self.keys = None

    def _spawn(self, argv, **kw):
        # Each child leads a process group of its own, so whatever it starts ends with it.
        p = subprocess.Popen(argv, start_new_session=True, **kw)
        self.children.append(p)
        return p

    def start(self):
        read, write = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp", "-noreset"], pass_fds=[write],
                    stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        end = time.monotonic() + 60
        while not number.endswith(b"\n") and time.monotonic() < end:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        display = ":" + number.decode().strip()
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        runtime = os.path.join(self.folder, "run")
        os.makedirs(runtime, mode=0o700)
        self.env = {
            "DISPLAY": display,
            "DBUS_SESSION_BUS_ADDRESS": address,
            "XDG_RUNTIME_DIR": runtime,
            "HOME": self.folder,
            "XDG_STATE_HOME": os.path.join(self.folder, "state"),
            "XDG_CONFIG_HOME": os.path.join(self.folder, "config"),
            "NO_AT_BRIDGE": "0",
        }
        os.environ.update(self.env)
        launcher = launcher_path()
        if not launcher:
            raise RuntimeError("at-spi-bus-launcher not found")
        self._spawn([launcher, "--launch-immediately"], env=dict(os.environ),
                    stderr=subprocess.DEVNULL)
        self.keys = XKeys(display)
        return self

    def start_program(self, argv, cwd=None, extra_env=None):
        env = dict(os.environ)
        env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                    "QT_ACCESSIBILITY": "1"})
        env.update(extra_env or {})
        return self._spawn(argv, cwd=cwd or self.folder, env=env)

    def end(self, p):
        """Ends one program started here (and whatever it started)."""
        try:
            os.killpg(p.pid, signal.SIGTERM)
            p.wait(timeout=30)
        except ProcessLookupError:
            pass
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
        if p in self.children:
            self.children.remove(p)

    def stop(self):
        if self.keys:
            self.keys.close()
        for p in reversed(self.children):
            try:
                os.killpg(p.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for p in reversed(self.children):
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
        shutil.rmtree(self.folder, ignore_errors=True)


def atspi():
    """The accessibility client, once the session's environment is in place."""
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    return Atspi


def pump(Atspi):
    """Lets the client take in the events that have come (they arrive on its main loop)."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def descendants(node, depth=0, limit=40):
    if node is None or depth > limit:
        return
    yield node
    for i in range(node.get_child_count()):
        try:
            child = node.get_child_at_index(i)
        except Exception:
            continue
        yield from descendants(child, depth + 1, limit)
