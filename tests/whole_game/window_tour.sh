#!/usr/bin/env bash
# A tour of the screens that close a run, in the real program window under Xvfb with real key and
# mouse events, the way a player reaches them. Every step leaves a screenshot in OUT_FOLDER to be
# looked at; the script itself only checks that each picture shows something.
#
#   code    the code entry from RITUAL: a wrong code refused, a right one starting a run from it
#   death   with the configuration "Ads": three revives through the heart, none at the fourth death,
#           then the epitaph and the title
#   ending  god mode, the fragments and jewels, the final portal, both phases of the villain, the
#           ending, the credits and the kill report, back to the story (about eight minutes)
#
# Usage: window_tour.sh GAME OUT_FOLDER [code] [death] [ending]   (all three when none is named)
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail

game=$1
out=$2
shift 2
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(code death ending)
who=tour
source "$(dirname "$0")/real_window.sh"
need_tools xvfb-run xdotool import convert python3
inside_xvfb "$0" "$game" "$out" "${parts[@]}"

# Window coordinates of a point of the 256×224 picture, which stands centred at the window's
# full height.
window_w=0 window_h=0
at() {
    local scale left
    scale=$(awk "BEGIN { print $window_h / 224 }")
    left=$(awk "BEGIN { print ($window_w - 256 * $scale) / 2 }")
    awk "BEGIN { printf \"%d %d\", $left + $1 * $scale, $2 * $scale }"
}

point_at() {
    local px py
    read -r px py <<<"$(at "$@")"
    xdotool mousemove --window "$window" "$px" "$py"
}

start_game() {
    name=$1
    shift
    first_start=0
    [ -f "$out/save/asyncsavegroup/settings.ini" ] || first_start=1
    openal_settings "$out/$name.conf" "$out/$name.wav"
    # Any launch parameter arms the god-mode chord; --save-dir is one.
    if ! launch "$out/$name.conf" "$out/$name.log" --save-dir "$out/save" "$@"; then
        fail "$name: no window came"
        return 1
    fi
    eval "$(xdotool getwindowgeometry --shell "$window")"
    window_w=$WIDTH window_h=$HEIGHT window_x=$X window_y=$Y
    sleep 0.5
}

# Ends the program and checks that its mix was not silent.
end_game() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    command -v sox >/dev/null || return
    local rms
    rms=$(sox "$out/$name.wav" -n stat 2>&1 | awk '/RMS     amplitude/ { print $3 }')
    echo "tour: $name.wav: RMS amplitude ${rms:-none}"
    awk "BEGIN { exit !(${rms:-0} > 0.001) }" || fail "$name.wav is silent"
}

press() {
    xdotool key --delay 60 "$@"
    sleep 0.5
}

hold() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# A letter held while the mouse's second side button is pressed at a point of the picture.
drop() {
    local letter=$1
    shift
    point_at "$@"
    xdotool keydown "$letter"
    sleep 0.2
    xdotool click 9
    sleep 0.2
    xdotool keyup "$letter"
    sleep 0.5
}

# The window's picture, checked for showing something.
shot() {
    local file="$out/$1.png"
    import -window root -crop "${window_w}x${window_h}+${window_x}+${window_y}" +repage "$file"
    local colours
    colours=$(convert "$file" -format %k info:)
    echo "tour: $1.png: $colours colours"
    [ "$colours" -ge 8 ] || fail "$1.png is blank"
}

# True while the run's touch buttons stand in the left margin: the run, not the ending.
in_run() {
    local mean
    mean=$(import -window root -crop "120x120+$((window_x + 30))+$((window_y + window_h - 150))" +repage \
        -colorspace Gray -format "%[fx:mean]" info:)
    awk "BEGIN { exit !($mean > 0.05) }"
}

# True while the upper left of the picture is wholly black (the lower right may hold a feat's
# pop-up).
picture_black() {
    local mean
    mean=$(import -window root -crop "160x160+$((window_x + window_w / 2 - 240))+$((window_y + 20))" \
        +repage -colorspace Gray -format "%[fx:mean]" info:)
    awk "BEGIN { exit !($mean < 0.0005) }"
}

# From the first start's language screen, or the logo of a later one, to the title's menu.
to_title_menu() {
    sleep 1
    if [ "$first_start" -eq 1 ]; then
        press Return  # the language
        sleep 1
    fi
    press Return  # past the logo
    sleep 1
    press Return  # past the story
    sleep 3       # the story fades into the title, which takes no press meanwhile
    press Return  # PRESS START
    sleep 0.5
}

# From the title's menu through the character select into a run with the first class.
begin_run() {
    press Return  # BEGIN
    sleep 1.5
    press Return  # the first class
    sleep 10      # the hero forms on the pentagram
}

# The keys of a progress code's runes: up, down, left, right, a (Z), b (X), c (C), start (Enter).
code_keys() {
    python3 - "$@" <<'EOF'
import sys
hero_class, seed, armour = map(int, sys.argv[1:4])
digits = "00000" + "11100" + "10100" + "00" + format(hero_class, "03b")
digits += "".join(str((seed >> i) & 1) for i in range(10)) + format(armour, "03b") + "000"
digits += format(digits.count("1") % 8, "03b")
keys = ["Up", "Down", "Left", "Right", "z", "x", "c", "Return"]
print(" ".join(keys[int(digits[i:i + 3], 2)] for i in range(0, 39, 3)))
EOF
}

type_runes() {
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.25
    done
}

tour_code() {
    start_game code || return
    to_title_menu
    shot code-title-menu
    press Down  # RITUAL, when no run is saved
    press Return
    sleep 1
    shot code-entry
    local keys
    read -ra keys <<<"$(code_keys 3 123 3)"
    # The right code but its last rune: refused, the slots start over.
    type_runes "${keys[@]:0:12}"
    shot code-typed
    type_runes Up
    sleep 0.3
    shot code-refused
    type_runes "${keys[@]}"
    sleep 0.5
    shot code-accepted
    sleep 10
    shot code-run
    hold Left 0.5
    shot code-run-walked
    end_game
}

# Ctrl+Scroll Lock asks for a command word. While the hero is still forming it asks nothing, and
# the word's Enter opens the pause instead: then the run is resumed and the word asked again.
command_word() {
    local try
    for try in 1 2 3; do
        # Ctrl is held over a few frames, so that a slow frame still sees it with the key.
        xdotool keydown ctrl
        sleep 0.2
        xdotool key Scroll_Lock
        sleep 0.2
        xdotool keyup ctrl
        sleep 1
        xdotool type --delay 50 "$1"
        xdotool key Return
        sleep 0.5
        in_run && return
        echo "tour: the command word was not asked for (try $try)"
        sleep 1
        press Return
        sleep 3
    done
}

tour_death() {
    start_game death --config Ads || return
    to_title_menu
    begin_run
    command_word champion
    shot death-champion
    local n
    for n in 1 2 3 4; do
        sleep 10
        shot "death-$n"
        press c  # the heart, while it is offered
        sleep 0.5
        shot "death-$n-revive"
    done
    press Return  # the game-over text gives way to the epitaph
    sleep 0.3
    shot death-epitaph
    sleep 1.5
    press Return
    sleep 1
    shot death-title
    end_game
}

# Attacks round about until the scene leaves the run, or the time runs out.
fight() {
    local until=$((SECONDS + $1)) d
    while [ $SECONDS -lt $until ] && in_run; do
        for d in Up Right Down Left; do
            xdotool key "$d"
            for _ in 1 2 3; do
                xdotool key z
                sleep 0.12
            done
        done
    done
}

tour_ending() {
    start_game ending || return
    to_title_menu
    begin_run
    # God mode, and the jewel REMEMBER US; the teleport's question that comes with it is cancelled.
    point_at 96 150
    xdotool keydown ctrl
    sleep 0.2
    xdotool click 8
    sleep 0.2
    xdotool keyup ctrl
    sleep 1
    xdotool key Escape
    sleep 0.5
    # At the hero's feet, where he stands on the pentagram: the jewels, laid in a short row, are
    # his at once, the fragments with "c". He stays in the middle, in line with the doorways.
    drop o 78 92
    for _ in $(seq 1 12); do
        xdotool key c
        sleep 0.3
    done
    sleep 1
    shot ending-sword-whole
    drop i 96 96
    press c
    sleep 2
    shot ending-portal-open
    fight 90
    shot ending-phase1-beaten
    # Six wraps through the lower doorway, then the map breaks and the arena rises.
    hold Down 24
    sleep 4
    shot ending-arena
    fight 40
    shot ending-phase2
    fight 400
    if in_run; then
        fail "the villain was not beaten"
        end_game
        return
    fi
    # The ending opens with 2.66 seconds of black; its clock starts from there.
    local wait_until=$((SECONDS + 30))
    while ! picture_black && [ $SECONDS -lt $wait_until ]; do sleep 0.2; done
    while picture_black && [ $SECONDS -lt $wait_until ]; do sleep 0.2; done
    ending_began=$((SECONDS - 3))
    local at_stage
    for at_stage in 8:title 20:sky 45:captions 64:tower 85:pan 98:backwards 104:door 110:hero 113:hero2; do
        sleep_until_ending "${at_stage%%:*}"
        shot "ending-${at_stage##*:}"
    done
    # The credits start about 115 seconds into the ending and rise 24 pixels a second, 144 while
    # a key is held; "THE END" stands from 900 pixels, "THE END?" from 960.
    sleep_until_ending 121
    shot credits-rolling
    hold z 3.1
    sleep_until_ending 138
    shot credits-the-end
    sleep_until_ending 142
    shot credits-the-end-asked
    press Return
    sleep 0.5
    shot report
    sleep 1
    press Return
    sleep 1
    shot report-left
    end_game
}

ending_began=0
sleep_until_ending() {
    local left=$((ending_began + $1 - SECONDS))
    [ "$left" -le 0 ] || sleep "$left"
}

for part in "${parts[@]}"; do
    case $part in
        code) tour_code ;;
        death) tour_death ;;
        ending) tour_ending ;;
        *) fail "no part named $part" ;;
    esac
done

[ "$failed" -eq 0 ] && echo "tour: done; the pictures are in $out"
exit "$failed"
