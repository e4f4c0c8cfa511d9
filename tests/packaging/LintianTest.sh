#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package from the build with CPack, in a temporary folder, and runs
# Debian's package checker on it: every error and warning it reports is printed and fails
# the test. Without lintian the test is skipped (scripts/setup.sh installs it).
#
#   LintianTest.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1 build=$2

if ! command -v lintian >/dev/null; then
  echo "SKIPPED: lintian is not installed (scripts/setup.sh installs it)"
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 \
  || { cat "$tmp/cpack.log"; echo "FAIL: cpack could not make the package" >&2; exit 1; }
deb=$(echo "$tmp"/tolmar-editor_*.deb)
[ -f "$deb" ] || { cat "$tmp/cpack.log"; echo "FAIL: cpack made no .deb" >&2; exit 1; }

# lintian warns on standard error when it runs as root; only its findings count.
status=0
lintian "$deb" >"$tmp/lintian.out" 2>"$tmp/lintian.err" || status=$?
if [ -s "$tmp/lintian.out" ] || [ $status -ne 0 ]; then
  cat "$tmp/lintian.out" "$tmp/lintian.err"
  echo "FAIL: lintian reported the above for $(basename "$deb") (exit status $status)" >&2
  exit 1
fi
echo "lintian: nothing to report on $(basename "$deb")"
