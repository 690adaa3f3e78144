# What the scripts that play the real program window under Xvfb share. Each one sources this file
# after setting `game` (the program), `out` (the folder it writes to) and `who` (the word its
# messages start with).

failed=0
fail() {
    echo "$who: $*"
    failed=1
}

# Exits 77 (skipped) when one of the tools named is missing.
need_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "$who: $tool is missing (tools/install-deps.sh installs it); skipped"
            exit 77
        fi
    done
}

# The first time through, starts the script again with the arguments given inside an Xvfb of its
# own on a 1280×720 screen, in an empty OUT folder with an empty save folder; inside, returns.
inside_xvfb() {
    [ -n "${HK_INSIDE_XVFB:-}" ] && return
    rm -rf "$out"
    mkdir -p "$out/save"
    HK_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
}

# OpenAL's settings in FILE that write the mix to WAV, or, with no WAV, send it nowhere.
openal_settings() {
    if [ -n "${2:-}" ]; then
        printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$2" >"$1"
    else
        printf '[general]\ndrivers = null\n' >"$1"
    fi
}

# Starts the program with OpenAL's settings in CONF, its output going to LOG and the launch
# parameters that follow, waits for its window and gives it the focus without a click (a click is a
# tap, and a tap would pass the logo). Sets `pid` and `window`; returns 1 when no window came.
launch() {
    local conf=$1 log=$2
    shift 2
    ALSOFT_CONF="$conf" "$game" "$@" >"$log" 2>&1 &
    pid=$!
    window=$(timeout 20 xdotool search --sync --name "Harrowkeep 2" | head -1)
    [ -n "$window" ] || return 1
    sleep 1
    xdotool mousemove --window "$window" 20 20
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}
