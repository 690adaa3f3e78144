#!/usr/bin/env bash
# The storage's "error" box in the real program window under Xvfb: while it stands the picture
# stands still under it and the music plays on; once it is answered the game goes on.
# A first start goes to the title; then the save group's folder is swapped for a file, so that the
# save of the options fails.
# Usage: message_box.sh GAME OUT_FOLDER. Exits 77 (skipped) when Xvfb, xdotool, ImageMagick or
# sox is missing.
set -uo pipefail

game=$1
out=$2
who="message box"
source "$(dirname "$0")/real_window.sh"
need_tools xvfb-run xdotool import compare sox
inside_xvfb "$0" "$game" "$out"

mix="$out/mix.wav"
openal_settings "$out/openal.conf" "$mix"
if ! launch "$out/openal.conf" "$out/game.log" --save-dir "$out/save"; then
    echo "message box: no window came"
    kill "$pid" 2>/dev/null
    exit 1
fi
sleep 0.5
press() {
    xdotool key --delay 60 "$@"
    sleep "${pause:-0.8}"
}
press Return # the language
press Return # past the logo
press Return # past the story
pause=1.5 press Return # the title's PRESS START
press Up # OPTIONS, from BEGIN
pause=1.5 press Return

group="$out/save/asyncsavegroup"
mv "$group" "$out/save/group-kept"
touch "$group"
press Left # a change to save
pause=2 press Escape # back to the title, saving: "error"

# Seconds of the mix written so far (the wave file grows as the sound plays).
written() { stat -c %s "$mix"; }
before=$(written)
import -window root "$out/held-1.png"
sleep 3
import -window root "$out/held-2.png"
held=$(written)
press Return # OK
sleep 1
import -window root "$out/answered.png"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
[ "$(differing "$out/held-1.png" "$out/held-2.png")" = 0 ] ||
    fail "the picture moved under the box ($(differing "$out/held-1.png" "$out/held-2.png") pixels)"
[ "$(differing "$out/held-2.png" "$out/answered.png")" != 0 ] || fail "nothing moved once the box was answered"

# The mix while the box stood: the same stretch of it, from its bytes per second.
rate=$(sox --i -r "$mix" 2>/dev/null) channels=$(sox --i -c "$mix" 2>/dev/null) bits=$(sox --i -b "$mix" 2>/dev/null)
per_second=$((rate * channels * bits / 8))
from=$(awk -v b="$before" -v p="$per_second" 'BEGIN { printf "%.2f", (b - 44) / p }')
length=$(awk -v b="$before" -v h="$held" -v p="$per_second" 'BEGIN { printf "%.2f", (h - b) / p }')
rms=$(sox "$mix" -n trim "$from" "$length" stat 2>&1 | awk '/RMS     amplitude/ { print $3 }')
echo "message box: ${length} s of the mix under the box, from ${from} s: RMS amplitude ${rms:-none}"
awk "BEGIN { exit !(${rms:-0} > 0.001) }" || fail "the music stopped under the box (RMS ${rms:-none})"

[ "$failed" -eq 0 ] && echo "message box: passed"
exit "$failed"
