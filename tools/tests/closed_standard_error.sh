#!/bin/sh
# Runs the tool with standard error closed: the library's messages must not
# take its place on standard output. $1 is the expected output, byte for
# byte, the rest the command. The tool's own exit status is not checked here.
expected="$1"
shift
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
"$@" >"$actual" 2>&-
cmp -s "$actual" "$expected" && exit 0
printf 'standard output differs from %s; it was:\n' "$expected"
cat "$actual"
exit 1
