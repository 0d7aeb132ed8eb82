#!/usr/bin/env bash
# The desktop program as a user meets it. usage: program_test.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=none

fails_with() {
    local expected=$1 output
    shift
    if output=$("$program" "$@" 2>&1 >/dev/null); then echo "$* should have failed"; exit 1; fi
    [[ $output == "quillmoor: "*"$expected"* && $output != *$'\n'* ]] || { echo "$*: unexpected message: $output"; exit 1; }
}

fails_with "unknown option --colour" --colour
fails_with "--size takes" --size 12
fails_with "--network takes" --network
fails_with "cannot write to the data directory" --data-dir /dev/null/data
DISPLAY='' WAYLAND_DISPLAY='' fails_with "display" --data-dir "$work/data"

"$program" --headless --size 640x360 --data-dir "$work/data" --screenshot "$work/headless.png" 2>"$work/errors" |
    grep "Demo account"
# The start and the first screen find every frame and glyph that they ask for.
if [[ -s $work/errors ]]; then cat "$work/errors"; exit 1; fi
xvfb-run --auto-servernum "$program" --size 640x360 --data-dir "$work/data" --screenshot "$work/window.png"

# An empty screen would pack into a few kilobytes.
for picture in headless window; do
    (($(stat -c %s "$work/$picture.png") > 40000)) || { echo "$picture.png shows nothing"; exit 1; }
done
