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

# The comment form for a file, or nothing for a file that is not a source file.
comment_for() {
  local name=${1##*/}
  name=${name%.in}
  case $name in
    *.c | *.cc | *.cpp | *.h | *.hpp) echo '// %s' ;;
    CMakeLists.txt | *.cmake | *.sh | *.py | *.nsi | *.nsh | *.desktop) echo '# %s' ;;
    *.xml | *.ui | *.qrc) echo '<!-- %s -->' ;;
    *.[1-8]) echo '.\" %s' ;;
    *)
      if [ -x "$1" ] && [ "$(head -c 2 "$1")" = '#!' ]; then echo '# %s'; fi ;;
  esac
}

has_line() { head -n 5 "$1" | grep -q 'SPDX-License-Identifier:'; }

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
  form=$(comment_for "$file")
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
