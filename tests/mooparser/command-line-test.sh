#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# moo-check and moo-format as scripts and editors call them: what they print, where, and
# their exit status. Usage: command-line-test.sh BUILD_DIR
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# expect NAME STATUS COMMAND...: runs COMMAND, its output in $work/out and $work/err.
expect() {
  local name=$1 want=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" = "$want" ] || fail "$name: exit status $got, not $want ($(cat "$work/err"))"
}

printf 'x = 1;\nreturn x;\n' >"$work/clean.moo"
printf 'return foo;\n' >"$work/unbound.moo"
printf 'x = ;\n' >"$work/fault.moo"
printf 'y  =  2;\r\nreturn   y;\r\n' >"$work/crlf.moo"

for tool in moo-check moo-format; do
  expect "$tool --help" 0 "$bin/$tool" --help
  grep -q "^gebruik: $tool" "$work/out" || fail "$tool --help: no usage on standard output"
  expect "$tool --version" 0 "$bin/$tool" --version
  grep -q "^$tool (Tolmar Editor) [0-9]" "$work/out" || fail "$tool --version: $(cat "$work/out")"
  expect "$tool unknown option" 2 "$bin/$tool" --nonsense
  expect "$tool unreadable file" 2 "$bin/$tool" "$work/missing.moo"
  expect "$tool folder" 2 "$bin/$tool" "$work"
done

expect "check clean" 0 "$bin/moo-check" "$work/clean.moo"
[ -s "$work/out" ] && fail "check clean: printed $(cat "$work/out")"
expect "check warning" 1 "$bin/moo-check" "$work/clean.moo" "$work/unbound.moo"
grep -qx "$work/unbound.moo:1:8: waarschuwing: variabele 'foo' is nooit toegekend: E_VARNF zodra deze regel draait" \
  "$work/out" || fail "check warning: $(cat "$work/out")"
expect "check fault" 1 "$bin/moo-check" "$work/fault.moo"
grep -q "^$work/fault.moo:1:5: fout: " "$work/out" || fail "check fault: $(cat "$work/out")"
expect "check stdin" 1 "$bin/moo-check" <"$work/unbound.moo"
grep -q "^<standaardinvoer>:1:8: waarschuwing: " "$work/out" || fail "check stdin: $(cat "$work/out")"

expect "format stdin" 0 "$bin/moo-format" <"$work/crlf.moo"
[ "$(cat "$work/out")" = "$(printf 'y = 2;\nreturn y;')" ] || fail "format stdin: $(cat "$work/out")"
cp "$work/crlf.moo" "$work/before.moo"
expect "format --check" 1 "$bin/moo-format" --check "$work/clean.moo" "$work/crlf.moo"
[ "$(cat "$work/out")" = "$work/crlf.moo" ] || fail "format --check names: $(cat "$work/out")"
cmp -s "$work/crlf.moo" "$work/before.moo" || fail "format --check changed the file"
expect "format -i" 0 "$bin/moo-format" -i "$work/clean.moo" "$work/crlf.moo"
[ "$(od -An -c "$work/crlf.moo" | tr -d ' \n')" = 'y=2;\r\nreturny;\r\n' ] ||
  fail "format -i kept no CR LF: $(od -An -c "$work/crlf.moo")"
expect "format --check after -i" 0 "$bin/moo-format" --check "$work/crlf.moo"
cp "$work/fault.moo" "$work/fault-before.moo"
expect "format -i fault" 1 "$bin/moo-format" -i "$work/fault.moo"
cmp -s "$work/fault.moo" "$work/fault-before.moo" || fail "format -i changed a faulty file"
grep -q "^$work/fault.moo: Regel 1: " "$work/err" || fail "format -i fault: $(cat "$work/err")"
expect "format -i stdin" 2 "$bin/moo-format" -i
ls "$work" | grep -q new && fail "a temporary file was left behind"

[ "$failures" = 0 ] && echo "all passed"
exit $((failures > 0))
