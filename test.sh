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

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-asan/; TOLMAR_SKIP_SANITIZERS=1 skips it for a quick run. AddressSanitizer's reports
# go to files too, for the tests do not show what the editor and helper processes they start
# write (UndefinedBehaviorSanitizer's stop such a process, so its test fails). Left out:
# the Debian package check (label "package"), which runs none of the program's code and
# would take most of the run's time.
if [ "${TOLMAR_SKIP_SANITIZERS:-}" = 1 ]; then
  echo "Sanitizer run skipped (TOLMAR_SKIP_SANITIZERS=1)"
else
  "$root/scripts/build.sh" sanitizers
  reports=$root/build-asan/sanitizer-reports
  rm -rf "$reports" && mkdir -p "$reports"
  # The install test preloads a probe library into the installed editor, ahead of ASan.
  status=0
  QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS="verify_asan_link_order=0:log_exe_name=1:log_path=$reports/asan" \
    UBSAN_OPTIONS="print_stacktrace=1" \
    ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$(nproc)" --timeout 600 \
      --label-exclude package || status=$?
  # Only reports count: a helper ended during its leak check at exit may leave a line about
  # a thread LeakSanitizer could not stop, and no report.
  found=$(grep -l -e '^SUMMARY: ' -e 'ERROR: ' "$reports"/* 2>/dev/null || true)
  if [ -n "$found" ]; then
    # shellcheck disable=SC2086
    cat $found
    echo "Sanitizer reports: $reports" >&2
    status=1
  fi
  [ "$status" -eq 0 ] || exit "$status"
fi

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
