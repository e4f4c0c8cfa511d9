#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs the whole test suite. Where the Windows SDK
# has been built (scripts/windows/sdk.sh), the Windows build is tested too, under Wine:
# its suite, its packages, the packaged editor in a window and the installer.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
QT_QPA_PLATFORM=offscreen \
  ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)" --timeout 600

# shellcheck source=scripts/windows/env.sh
. "$root/scripts/windows/env.sh"
if [ ! -f "$TOLMAR_WIN_SDK/.complete" ]; then
  echo "Windows tests skipped: no Windows SDK in $TOLMAR_WIN_SDK (scripts/windows/sdk.sh builds it)"
  exit 0
fi
"$root/scripts/windows/test.sh"
"$root/scripts/windows/package.sh"
"$root/scripts/windows/window-test.sh"
"$root/scripts/windows/installer-test.sh"
