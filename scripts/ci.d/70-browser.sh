#!/usr/bin/env bash
# CI: the --format html page in a real browser. Debian's chromium, headless,
# loads the page of each example and of a generated 10 000-cue document; the
# DOM after the page's script ran must hold one intended-cue per intended cue,
# one player-cue per player cue and one finding per finding of
# --lint --format json. Screenshots of two examples and of the large page
# must show the lanes drawn.
# With --update-docs the screenshot of examples/shows-nothing.ttml also
# replaces docs/shows-nothing.png (the README's picture).
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/require_packages.sh
require_packages "${QEB_BUILD_PACKAGES[@]}" chromium python3

update_docs=false
[ "${1:-}" = "--update-docs" ] && update_docs=true

# The tool of the normal build (preset default, build/), brought up to date.
cmake --preset default >/dev/null
cmake --build --preset default -j"$QEB_JOBS" --target subparse >/dev/null
tool=build/tools/subparse
work=build/browser
rm -rf "$work"
mkdir -p "$work"
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT

# Bounded per run: a page that does not load in time fails the step. A
# container's small /dev/shm would crash the renderer on the large page,
# hence --disable-dev-shm-usage.
browser() {
    local flags=(--headless --disable-gpu --no-first-run --disable-background-networking
        --disable-component-update --disable-sync --disable-dev-shm-usage
        --user-data-dir="$profile/$RANDOM$RANDOM")
    [ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
    local status=0
    timeout 120 chromium "${flags[@]}" "$@" 2>>"$work/chromium.log" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "chromium ended with status $status (124: stopped after 120 s) on ${*: -1}; the end of its log:" >&2
        tail -n 20 "$work/chromium.log" >&2
        return 1
    fi
}

# Both outputs of one set of files; --lint exits 1 when it finds something.
pages() {
    local name="$1"
    shift
    "$tool" --format html -o "$work/$name.html" "$@" 2>/dev/null || [ $? -eq 1 ]
    "$tool" --lint --format json -o "$work/$name.json" "$@" 2>/dev/null || [ $? -eq 1 ]
}

checker() { python3 scripts/ci.d/browser_check.py "$@"; }

failed=0
for example in examples/*.ttml; do
    name="$(basename "$example" .ttml)"
    pages "$name" "$example"
    browser --dump-dom "file://$PWD/$work/$name.html" >"$work/$name.dom"
    checker counts "$work/$name.dom" "$work/$name.json" "$example" || failed=1
done

# All examples on one page, as a catalogue would be drawn.
pages all-examples examples/*.ttml
browser --dump-dom "file://$PWD/$work/all-examples.html" >"$work/all-examples.dom"
checker counts "$work/all-examples.dom" "$work/all-examples.json" "all examples on one page" || failed=1

checker generate 10000 >"$work/ten-thousand.ttml"
pages ten-thousand "$work/ten-thousand.ttml"
started=$(date +%s%N)
browser --dump-dom "file://$PWD/$work/ten-thousand.html" >"$work/ten-thousand.dom"
took_ms=$((($(date +%s%N) - started) / 1000000))
checker counts "$work/ten-thousand.dom" "$work/ten-thousand.json" "10 000-cue document" || failed=1
echo "10 000-cue page: $(stat -c %s "$work/ten-thousand.html") bytes, loaded and dumped by chromium in ${took_ms} ms"

screenshot() {
    browser --window-size=1280,720 --hide-scrollbars --screenshot="$PWD/$work/$1.png" "file://$PWD/$work/$1.html" \
        >/dev/null
}
for name in shows-nothing clock-times; do
    screenshot "$name"
    checker drawn "$work/$name.png" "$work/$name.json" || failed=1
done
started=$(date +%s%N)
screenshot ten-thousand
took_ms=$((($(date +%s%N) - started) / 1000000))
echo "10 000-cue page: drawn and captured by chromium in ${took_ms} ms"
checker drawn "$work/ten-thousand.png" "$work/ten-thousand.json" || failed=1
if $update_docs; then
    mkdir -p docs
    cp "$work/shows-nothing.png" docs/shows-nothing.png
    echo "docs/shows-nothing.png updated"
fi

[ "$failed" -eq 0 ] || { echo "browser check failed; pages and DOMs are in $work" >&2; exit 1; }
echo "browser: every page agrees with --lint --format json and draws its lanes"
