#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the notices of the third-party code inside the Qt libraries that the Windows
packages ship (QtCore, QtGui, QtWidgets, QtPrintSupport and the Windows plugins), from the
qt_attribution.json files of the qtbase source the Windows SDK is built from:

    bench/licences/qt-notices.py QTBASE_SOURCE > packaging/licenses/Qt-third-party.txt

The permissive licences of that code (BSD, MIT, zlib, FreeType's) ask that a binary
carries the copyright notices and licence texts; the LGPL text covers Qt's own code.
"""
import json
import sys
from pathlib import Path

# The parts compiled into those libraries with the SDK's configuration (bundled zlib,
# PCRE2, libpng, FreeType and HarfBuzz; no OpenGL, no Vulkan, no JPEG; Unix-, macOS-,
# Android-only parts, Qt Network and Qt Test left out). Ids of qt_attribution.json.
COMPONENTS = [
    "blake2", "doubleconversion", "easing", "freetype", "freetype-zlib", "freetype-bdf",
    "freetype-pcf", "harfbuzz-ng", "icc-sRGB-color-profile", "libpng", "md4c", "pcre2",
    "pcre2-sljit", "rfc6234", "sha3_endian", "sha3_keccak", "tinycbor", "zlib",
    "unicode-character-database", "unicode-cldr", "siphash", "grayraster",
    "smooth-scaling-algorithm", "xserverhelper", "aglfn",
]


def entries(src):
    for path in sorted(src.glob("src/**/qt_attribution.json")):
        data = json.loads(path.read_text(encoding="utf-8"), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            yield path.parent, entry


def main():
    src = Path(sys.argv[1])
    found = {entry["Id"]: (folder, entry) for folder, entry in entries(src)}
    missing = [c for c in COMPONENTS if c not in found]
    if missing:
        sys.exit("not in this Qt source: " + ", ".join(missing))
    out = sys.stdout
    out.write("Third-party code inside the Qt libraries of this package\n"
              "=========================================================\n\n"
              "Qt itself is under the GNU LGPL version 3 (LGPL-3.txt). The parts below,\n"
              "compiled into Qt6Core.dll and Qt6Gui.dll, are under their own licences,\n"
              "whose notices follow.\n")
    texts_written = set()
    for cid in COMPONENTS:
        folder, e = found[cid]
        out.write("\n" + "-" * 76 + "\n")
        out.write(f"{e['Name']}" + (f" {e['Version']}" if e.get("Version") else "") + "\n")
        # Qt's note on where the part is used, without its advice on configuring Qt.
        usage = " ".join(e.get("QtUsage", "").split()).split(" Configure ")[0]
        out.write(usage + "\n")
        out.write(f"Licence: {e.get('License', e.get('LicenseId', ''))}\n")
        copyright = e.get("Copyright", "")
        if isinstance(copyright, list):
            copyright = "\n".join(copyright)
        if copyright:
            out.write("\n" + "\n".join(l.rstrip() for l in copyright.strip().splitlines()) + "\n")
        files = e.get("LicenseFiles") or ([e["LicenseFile"]] if e.get("LicenseFile") else [])
        for name in files:
            path = (folder / name).resolve()
            if path in texts_written:
                out.write(f"\n(Licence text as given above for {path.parent.name}.)\n")
                continue
            texts_written.add(path)
            text = path.read_text(encoding="utf-8", errors="replace")
            out.write("\n" + "\n".join(l.rstrip() for l in text.strip().splitlines()) + "\n")


if __name__ == "__main__":
    main()
