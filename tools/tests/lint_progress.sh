#!/bin/sh
# --lint --summary over 20 files on a terminal: standard error (the
# terminal that script(1) provides) shows the count of files done, and with
# standard error not a terminal it stays free of it. $1 is a document, the
# rest the command that runs the tool.
document="$1"
shift
files=""
for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do files="$files $document"; done
on_terminal=$(mktemp)
off_terminal=$(mktemp)
trap 'rm -f "$on_terminal" "$off_terminal"' EXIT
# The command line is one string for script -c; the arguments hold no blanks.
script -qec "$* --lint --summary $files >/dev/null" /dev/null >"$on_terminal"
"$@" --lint --summary $files >/dev/null 2>"$off_terminal"
status=0
if ! grep -q 'subparse: 20 of 20 files' "$on_terminal"; then
    echo "no progress line on a terminal; it showed:"
    cat "$on_terminal"
    status=1
fi
if grep -q 'of 20 files' "$off_terminal"; then
    echo "a progress line on standard error that is not a terminal"
    status=1
fi
exit $status
