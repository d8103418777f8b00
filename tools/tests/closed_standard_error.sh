#!/bin/sh
# Runs the tool with standard error closed: the library's messages must not
# take its place on standard output. $1 is the expected output, the rest the
# command.
expected="$1"
shift
actual=$("$@" 2>&-)
[ "$actual" = "$(cat "$expected")" ] && exit 0
printf 'standard output was:\n%s\n' "$actual"
exit 1
