#!/usr/bin/env bash
# The game's use of the processor and its peak memory in a real window on SDL's software
# renderer, against the empty window that shows the same port at 60 frames a second.
# Each repeat starts the game, brings it into a run with real key events (the hero then walks
# about), starts the empty window on a second display, and counts the processor seconds each used
# over the same stretch of wall time, so that both are measured on the machine as it is then; the
# game's peak memory is its largest resident size (/usr/bin/time -v).
# Usage: tools/bench/window.sh [DISPLAY_NUMBER [SECONDS [REPEATS]]] from the top folder, after a
# build; needs Xvfb and xdotool. Defaults: displays 15 and 16, 20 seconds, 5 repeats.
set -uo pipefail

display=${1:-15}
seconds=${2:-20}
repeats=${3:-5}
game=build/game/harrowkeep2
empty=build/tools/empty_window
for tool in Xvfb xdotool /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "window: $tool is missing"; exit 1; }
done
[ -x "$game" ] && [ -x "$empty" ] || { echo "window: build the game and tools/bench first"; exit 1; }

work=$(mktemp -d)
Xvfb ":$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
xvfb=$!
Xvfb ":$((display + 1))" -screen 0 1280x720x24 >/dev/null 2>&1 &
xvfb_empty=$!
trap 'kill "$xvfb" "$xvfb_empty" 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=":$display" SDL_RENDER_DRIVER=software
printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$work/mix.wav" >"$work/openal.conf"
export ALSOFT_CONF="$work/openal.conf"

ticks=$(getconf CLK_TCK)
# Processor seconds (user and system) a process has used so far.
cpu_of() {
    awk -v t="$ticks" '{ sub(/^.*\) /, ""); printf "%.2f", ($12 + $13) / t }' "/proc/$1/stat"
}

# CPU seconds of two processes over the same next $seconds of wall time, as "first second".
measure_both() {
    local first_before second_before
    first_before=$(cpu_of "$1") second_before=$(cpu_of "$2")
    sleep "$seconds"
    awk -v a="$(cpu_of "$1")" -v b="$first_before" -v c="$(cpu_of "$2")" -v d="$second_before" \
        'BEGIN { printf "%.2f %.2f", a - b, c - d }'
}

press() {
    xdotool key --delay 60 "$@"
    sleep 0.6
}

# The hero walks about: each arrow held for two seconds in turn.
walk() {
    while :; do
        for key in Right Down Left Up; do
            xdotool keydown "$key"
            sleep 2
            xdotool keyup "$key"
        done
    done
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for n in $(seq 1 "$repeats"); do
    rm -rf "$work/save"
    mkdir -p "$work/save"
    /usr/bin/time -v -o "$work/time.txt" "$game" --save-dir "$work/save" >"$work/game.log" 2>&1 &
    time_pid=$!
    window=$(timeout 20 xdotool search --sync --name "Harrowkeep 2" | head -1)
    game_pid=$(pgrep -P "$time_pid" | head -1)
    sleep 1
    xdotool mousemove --window "$window" 20 20
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    sleep 0.5
    press Return # the language
    press Return # past the logo
    press Return # past the story
    sleep 0.5
    press Return # the title
    press Return # BEGIN
    sleep 0.5
    press Return # the first class
    sleep 8      # the hero forms on the pentagram
    walk &
    walker=$!
    DISPLAY=":$((display + 1))" "$empty" $((seconds + 10)) 2>/dev/null &
    empty_pid=$!
    sleep 3 # the empty window opens
    read -r game_cpu empty_cpu < <(measure_both "$game_pid" "$empty_pid")
    kill "$empty_pid" 2>/dev/null
    wait "$empty_pid" 2>/dev/null
    kill "$walker"
    wait "$walker" 2>/dev/null
    for key in Right Down Left Up; do xdotool keyup "$key"; done
    import -window root "$work/shot-$n.png" 2>/dev/null
    kill -TERM "$game_pid"
    wait "$time_pid"
    peak_kb=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
    awk -v g="$game_cpu" -v e="$empty_cpu" -v s="$seconds" -v m="$peak_kb" -v n="$n" 'BEGIN {
        printf "repeat %d: over %d s the game used %.2f s of processor, the empty window %.2f s: %.2f times; peak memory %.1f MB\n",
               n, s, g, e, (e > 0 ? g / e : 0), m / 1024 }'
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
[ -n "${HK_WINDOW_SHOTS:-}" ] && cp "$work"/shot-*.png "$HK_WINDOW_SHOTS"/
exit 0
