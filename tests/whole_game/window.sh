#!/usr/bin/env bash
# The real program in a real window under Xvfb, played with real key and mouse events: a first
# start into a run, save and exit from the pause menu, a clean end; then a restart that continues
# the saved run. The pictures must not be blank and the mixed sound must not be silent.
# Usage: window.sh GAME OUT_FOLDER. Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail

game=$1
out=$2
who=window
source "$(dirname "$0")/real_window.sh"
need_tools xvfb-run xdotool import sox
inside_xvfb "$0" "$game" "$out"

# One life of the program: starts it with its mix written to a file, waits for its window and
# gives it the focus.
start_game() {
    local name=$1
    openal_settings "$out/$name.conf" "$out/$name.wav"
    if ! launch "$out/$name.conf" "$out/$name.log" --save-dir "$out/save"; then
        fail "$name: no window came"
        return 1
    fi
    sleep 0.5
}

press() {
    xdotool key --delay 60 "$@"
    sleep 0.6
}

# The program must end by itself, with status 0.
wait_end() {
    local name=$1
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$name: the program did not end"
        kill -9 "$pid"
    fi
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || fail "$name: the program ended with status $status"
}

# A picture of the screen that shows something: many colours, not all dark.
check_picture() {
    local file=$1
    import -window root "$file"
    local colours mean
    colours=$(convert "$file" -format %k info:)
    mean=$(convert "$file" -colorspace Gray -format "%[fx:mean]" info:)
    echo "window: $(basename "$file"): $colours colours, mean brightness $mean"
    [ "$colours" -ge 16 ] || fail "$(basename "$file") is blank ($colours colours)"
    awk "BEGIN { exit !($mean > 0.005) }" || fail "$(basename "$file") is dark (mean $mean)"
}

check_sound() {
    local file=$1
    if [ ! -s "$file" ]; then
        fail "$(basename "$file"): no mix was written"
        return
    fi
    local rms
    rms=$(sox "$file" -n stat 2>&1 | awk '/RMS     amplitude/ { print $3 }')
    echo "window: $(basename "$file"): RMS amplitude $rms"
    awk "BEGIN { exit !(${rms:-0} > 0.001) }" || fail "$(basename "$file") is silent (RMS ${rms:-none})"
}

run_save="$out/save/asyncsavegroup/save.ini"

# The first start: language, logo, story, title, BEGIN, the character select, into the run.
if start_game first; then
    press Return    # the language
    press Return    # past the logo
    press Return    # past the story
    sleep 0.5
    press Return    # the title's PRESS START
    press Return    # BEGIN
    sleep 0.5
    press Return    # the first class
    sleep 8         # the hero forms on the pentagram
    check_picture "$out/run.png"
    press Escape    # the pause menu, which takes no choice for half a second
    sleep 1.5
    check_picture "$out/pause.png"
    press z         # save and exit
    # The save is written by its own thread: on a loaded machine it may take a while.
    for _ in $(seq 1 100); do [ -f "$run_save" ] && break; sleep 0.1; done
    [ -f "$run_save" ] || fail "save and exit wrote no run save"
    press Escape    # the program ends from the story or the title
    sleep 0.5
    press Escape
    wait_end first
    check_sound "$out/first.wav"
fi

# The restart: the title offers CONTINUE, which carries on the saved run.
if [ -f "$run_save" ] && start_game second; then
    press Return    # past the logo
    press Return    # past the story
    sleep 0.5
    press Return    # PRESS START
    press Return    # CONTINUE, where the menu starts while a run is saved
    sleep 5
    check_picture "$out/continued.png"
    [ -f "$run_save" ] && fail "the continued run left its save behind"
    press Escape    # pause, then save and exit again, and end
    sleep 1
    press z
    sleep 3
    press Escape
    sleep 0.5
    press Escape
    wait_end second
    check_sound "$out/second.wav"
fi

[ "$failed" -eq 0 ] && echo "window: passed"
exit "$failed"
