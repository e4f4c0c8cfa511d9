# SPDX-License-Identifier: GPL-3.0-or-later
"""An assistive tool as a screen reader is one, for the keystroke benchmark: registered for
the editor's text and caret events, and on each caret move it asks for the line at the
caret, as a screen reader does to speak it. On SIGTERM it writes what it heard to the file
named by its argument.

    atspi_listener.py REPORT_FILE   (in a session whose bus and display are set)
"""

import signal
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

heard = {"insert": 0, "delete": 0, "caret": 0, "lines read": 0}


def on_event(event):
    try:
        take(event)
    except GLib.Error:
        pass  # the editor has ended meanwhile


def take(event):
    if event.type.startswith("object:text-changed:insert"):
        heard["insert"] += 1
    elif event.type.startswith("object:text-changed:delete"):
        heard["delete"] += 1
    elif event.type.startswith("object:text-caret-moved"):
        heard["caret"] += 1
        text = event.source.get_text_iface()
        if text is not None:
            text.get_text_at_offset(event.detail1, Atspi.TextBoundaryType.LINE_START)
            heard["lines read"] += 1


def stop(*_):
    with open(sys.argv[1], "w") as f:
        f.write(" ".join("%s %d" % kv for kv in heard.items()) + "\n")
    Atspi.event_quit()
    return GLib.SOURCE_REMOVE


listener = Atspi.EventListener.new(on_event)
for kind in ("object:text-changed:insert", "object:text-changed:delete", "object:text-caret-moved"):
    listener.register(kind)
# The main loop runs in C: the signal is taken there, not by Python's handler.
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, stop)
# Ready: the bench waits for this line before it starts typing.
print("listening", flush=True)
Atspi.event_main()
