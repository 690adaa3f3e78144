#!/usr/bin/env bash
# Full screen in the real program window under Xvfb, on a 1280×720 and a 1920×1080 screen, with no
# window manager and with a small one (openbox): Alt+Enter makes the window cover the screen and
# shows the whole frame there, centred; Alt+Enter again gives the window back as it was. Every
# step leaves a picture in OUT_FOLDER to be looked at.
# Usage: fullscreen.sh GAME OUT_FOLDER. Exits 77 (skipped) when Xvfb, xdotool, ImageMagick or
# openbox is missing.
set -uo pipefail

game=$1
out=$2
who=fullscreen
source "$(dirname "$0")/real_window.sh"
need_tools xvfb-run xdotool import compare openbox

# One case, inside its own Xvfb: fullscreen.sh GAME OUT SIZE MANAGER.
if [ -n "${HK_INSIDE_XVFB:-}" ]; then
    size=$3 manager=$4
    name="$size-$manager"
    who="fullscreen: $name"
    screen_w=${size%x*} screen_h=${size#*x}
    if [ "$manager" = openbox ]; then
        openbox >"$out/$name-openbox.log" 2>&1 &
        manager_pid=$!
        sleep 1
    fi
    mkdir -p "$out/$name-save"
    # No sound is wanted: OpenAL writes nothing anywhere.
    openal_settings "$out/$name.conf"
    if ! launch "$out/$name.conf" "$out/$name.log" --save-dir "$out/$name-save"; then
        echo "$who: no window came"
        exit 1
    fi
    sleep 1 # the first start's language screen, which stands still

    geometry() {
        eval "$(xdotool getwindowgeometry --shell "$window")"
        echo "${WIDTH}x${HEIGHT}"
    }
    # How near a picture comes to the window's first one, both brought to the frame's size, in dB.
    likeness() {
        convert "$1" -resize '960x540!' "$out/$name-scaled.png"
        compare -metric PSNR "$out/$name-window.png" "$out/$name-scaled.png" null: 2>&1 | cut -d' ' -f1
    }
    alike() {
        local db
        db=$(likeness "$1")
        echo "fullscreen: $name: $(basename "$1") is $db dB from the window's picture"
        awk "BEGIN { exit !(\"$db\" == \"inf\" || $db >= 20) }" || fail "$(basename "$1") does not show the frame whole ($db dB)"
    }

    windowed=$(geometry)
    import -window "$window" "$out/$name-window.png"
    xdotool key alt+Return
    sleep 2
    [ "$(geometry)" = "$size" ] || fail "in full screen the window is $(geometry), not $size"
    import -window root "$out/$name-full.png"
    alike "$out/$name-full.png"
    xdotool key alt+Return
    sleep 2
    [ "$(geometry)" = "$windowed" ] || fail "back from full screen the window is $(geometry), not $windowed"
    import -window "$window" "$out/$name-back.png"
    alike "$out/$name-back.png"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ -n "${manager_pid:-}" ] && kill "$manager_pid" 2>/dev/null
    [ "$failed" -eq 0 ] && echo "fullscreen: $name: passed (${screen_w}×${screen_h})"
    exit "$failed"
fi

rm -rf "$out"
mkdir -p "$out"
failed=0
for size in 1280x720 1920x1080; do
    for manager in none openbox; do
        HK_INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 ${size}x24" "$0" "$game" "$out" "$size" "$manager" || failed=1
    done
done
[ "$failed" -eq 0 ] && echo "fullscreen: passed"
exit "$failed"
