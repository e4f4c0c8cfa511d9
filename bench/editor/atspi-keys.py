#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Keystrokes at the end of a large verb with an assistive tool listening: starts a private
Xvfb display, session bus and accessibility bus, a listener registered for the editor's text
and caret events (atspi_listener.py), and tolmar-editor-bench keys --accessible on it; then
the same bench without the bridge, for comparison. Prints the bench's figures and what the
listener heard.

    atspi-keys.py BUILD_DIR [--lines N] [--keys N]
"""

import os
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "desktop"))
from atspi_session import AtspiSession  # noqa: E402


def main():
    build = sys.argv[1]
    extra = sys.argv[2:] or ["--keys", "200"]
    bench = os.path.join(build, "bench", "editor", "tolmar-editor-bench")
    session = AtspiSession().start()
    try:
        report = os.path.join(session.folder, "heard.txt")
        listener = session._spawn([sys.executable, os.path.join(here, "atspi_listener.py"), report],
                                  stdout=subprocess.PIPE, env=dict(os.environ))
        if listener.stdout.readline().strip() != b"listening":
            raise RuntimeError("the listener did not start")
        print("== with an AT-SPI listener (xcb, bridge on)", flush=True)
        subprocess.run([bench, "keys", "--accessible"] + extra, env=dict(os.environ), check=True)
        listener.terminate()
        listener.wait(timeout=30)
        with open(report) as f:
            print("listener heard:", f.read().strip(), flush=True)
        print("== without assistive tools (xcb, bridge off)", flush=True)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="0")
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        subprocess.run([bench, "keys"] + extra, env=env, check=True)
    finally:
        session.stop()


if __name__ == "__main__":
    main()
