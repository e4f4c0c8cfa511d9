#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives the project's source files their licence line, or names the files without one.
#
#   bench/licences/spdx.sh add      puts "SPDX-License-Identifier: GPL-3.0-or-later" at the top
#                               of every source file that names no licence yet
#   bench/licences/spdx.sh check    names every source file without a licence line; fails if any
#
# Source files: C and C++ sources and headers, CMake files, shell and Python scripts, NSIS
# scripts, manual pages, desktop entries, XML files and the .in templates of all these, and
# any executable that starts with "#!". Data (test fixtures, JSON, patches, Markdown) is
# left alone, and so are hidden folders and the build folders (build*) at the top. A file
# keeps a licence line it already has in its first lines (validator/moo_validator.h is MIT).
# The line goes after a "#!" or "<?xml" first line, as a comment in the file's own syntax.
set -euo pipefail
mode=${1:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
licence=GPL-3.0-or-later

# Sets form to the comment form for a file, or to nothing for a file that is not a source
# file. No subshells: the check runs over the whole tree in a test.
comment_for() {
  local name=${1##*/}
  name=${name%.in}
  form=
  case $name in
    *.c | *.cc | *.cpp | *.h | *.hpp) form='// %s' ;;
    CMakeLists.txt | *.cmake | *.sh | *.py | *.nsi | *.nsh | *.desktop) form='# %s' ;;
    *.xml | *.ui | *.qrc) form='<!-- %s -->' ;;
    *.[1-8]) form='.\" %s' ;;
    *)
      if [ -x "$1" ]; then
        local first=
        read -r -n 2 first <"$1" || true
        [ "$first" = '#!' ] && form='# %s'
      fi ;;
  esac
  return 0
}

has_line() {
  local head
  mapfile -t -n 5 head <"$1"
  [[ "${head[*]}" == *SPDX-License-Identifier:* ]]
}

add_line() {
  local file=$1 line=$2 tmp
  tmp=$(mktemp)
  LINE=$line awk '
    BEGIN { line = ENVIRON["LINE"] }
    NR == 1 {
      cr = /\r$/ ? "\r" : ""
      if (/^#!/ || /^<\?xml/) { print; print line cr; next }
      print line cr
    }
    { print }
    END { if (NR == 0) print line }' "$file" >"$tmp"
  # Written through the existing file, so its mode stays as it was.
  cat "$tmp" >"$file"
  rm -f "$tmp"
}

case $mode in
  add | check) ;;
  *) echo "usage: $0 add|check" >&2; exit 2 ;;
esac

missing=0
while IFS= read -r -d '' file; do
  comment_for "$file"
  [ -n "$form" ] || continue
  has_line "$file" && continue
  rel=${file#"$root"/}
  if [ "$mode" = add ]; then
    # shellcheck disable=SC2059  # the form is one of the fixed patterns above
    add_line "$file" "$(printf "$form" "SPDX-License-Identifier: $licence")"
    echo "added: $rel"
  else
    echo "no SPDX-License-Identifier line: $rel"
    missing=$((missing + 1))
  fi
done < <(find "$root" \( -name '.*' -o -path "$root/build*" \) -prune -o -type f -print0 | sort -z)

if [ "$mode" = check ] && [ "$missing" -gt 0 ]; then
  echo "$missing source file(s) without a licence line; bench/licences/spdx.sh add gives them one" >&2
  exit 1
fi
exit 0
