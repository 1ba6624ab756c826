#!/usr/bin/env bash
# The real program in a real X server, as a user meets it: Xvfb on a free display, the program started in a
# working folder of its own with a recent-file list that holds the sample measurement, the sample opened through
# "&File" -> "&Recent Files" with key presses, the result views checked on screenshots, then Ctrl+Q and "Yes" to
# the quit question, and the program must end with exit code 0.
#
#   smoke.sh VINDALO SCREENSHOT_TOOL SOURCE_DIR SCRATCH_DIR
#
# Exit code 77 (skipped) where the X tools are missing. Every wait is bounded, and whatever the test started is
# stopped on every way out.
set -euo pipefail

vindalo=$1
screenshot=$2
source_dir=$3
scratch=$4

# What the program needs in its working folder, and the measurement a new user opens first.
sample=$source_dir/data/samples/stressed-disc.kvx
# The landscape window is laid out for this screen.
screen_size=1280x1024
quit_caption="Korvex Advenced Birefringence Measurement System"
wait_seconds=60

skip() {
    echo "SKIPPED: $*"
    exit 77
}

# To stderr, so the message is seen also where it happens inside a command substitution.
fail() {
    {
        echo "FAILED: $*"
        if [ -s "$scratch/vindalo.log" ]; then
            echo "--- last lines of the program's output ($scratch/vindalo.log):"
            tail -n 20 "$scratch/vindalo.log"
        fi
    } >&2
    exit 1
}

for tool in Xvfb xdotool xprop; do
    command -v "$tool" >/dev/null ||
        skip "$tool is not installed (Debian packages xvfb, xdotool and x11-utils; tools/setup.sh installs them)"
done
# A crash log left by an earlier run of an installed program would be offered before the window is usable.
[ -e /var/local/lastcrash.log ] && skip "/var/local/lastcrash.log exists: the program would first offer to save it"
[ -f "$sample" ] || fail "the sample measurement $sample is missing"
[ -n "$scratch" ] && [ -d "$scratch" ] || fail "no scratch folder '$scratch'"

xvfb_pid=
vindalo_pid=
stop_all() {
    if [ -n "$vindalo_pid" ] && kill -0 "$vindalo_pid" 2>/dev/null; then
        kill -KILL "$vindalo_pid" 2>/dev/null || true
        wait "$vindalo_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap stop_all EXIT
trap 'exit 1' INT TERM HUP

# Every X client call is bounded: a stuck server or a focus that never changes ends the test instead of hanging it.
x() {
    timeout "$wait_seconds" "$@" || fail "$* did not succeed within $wait_seconds s"
}

# Polls a condition ten times a second until it holds or the time is up.
wait_until() {
    local description=$1
    shift
    local tries=$((wait_seconds * 10))
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "$description: not seen within $wait_seconds s"
        sleep 0.1
    done
}

program_windows() {
    timeout "$wait_seconds" xdotool search --all --onlyvisible --pid "$vindalo_pid" 2>/dev/null | wc -l
}

has_windows() {
    [ "$(program_windows)" -ge "$1" ]
}

program_ended() {
    ! kill -0 "$vindalo_pid" 2>/dev/null
}

# A fresh working folder: the program's run-time files, the sample, and a settings file of defaults whose
# recent-file list holds the sample.
rm -rf "$scratch/work" "$scratch/config" "$scratch/runtime" "$scratch"/*.png "$scratch"/*.log "$scratch/display"
mkdir -p "$scratch/work" "$scratch/config/Korvex" "$scratch/runtime"
chmod 700 "$scratch/runtime"
cp -r "$source_dir/data/images" "$source_dir/data/palettes" "$source_dir/data/glasstypes.dat" "$scratch/work/"
cp "$sample" "$scratch/work/"
opened=$scratch/work/$(basename "$sample")
printf '[vindalo]\nrecentFiles\\path0="%s"\n' "$opened" >"$scratch/config/Korvex/Vindalo.ini"

# Xvfb picks a free display and writes its number once it accepts clients.
: >"$scratch/display"
Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
display_written() {
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$scratch/xvfb.log")"
    grep -q '^[0-9][0-9]*$' "$scratch/display"
}
wait_until "Xvfb's display number" display_written
export DISPLAY=:$(cat "$scratch/display")
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$scratch/config HOME=$scratch XDG_RUNTIME_DIR=$scratch/runtime
unset XAUTHORITY
# No session bus: without an address the D-Bus library would try to launch one on the X display, which could
# outlive the test.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$scratch/runtime/no-session-bus
echo "Xvfb on display $DISPLAY ($screen_size)"
# The pointer rests outside the window, where it raises no tooltip.
x xdotool mousemove 1279 1023

(cd "$scratch/work" && exec "$vindalo") >"$scratch/vindalo.log" 2>&1 &
vindalo_pid=$!
window=$(timeout "$wait_seconds" xdotool search --all --sync --onlyvisible --pid "$vindalo_pid" --name '^Vindalo$' |
    head -n 1) || true
[ -n "$window" ] || fail "the window \"Vindalo\" did not appear within $wait_seconds s"

state=$(x xprop -id "$window" _NET_WM_STATE)
[[ $state == *_NET_WM_STATE_MAXIMIZED_HORZ* && $state == *_NET_WM_STATE_MAXIMIZED_VERT* ]] ||
    fail "the window did not start maximised: $state"
geometry=$(x xdotool getwindowgeometry --shell "$window")
eval "$geometry"
[ "$X" -eq 0 ] && [ "$Y" -eq 0 ] || fail "the window is at $X,$Y, not at the screen's corner"
echo "window $window: maximised, ${WIDTH}x${HEIGHT} at $X,$Y"

"$screenshot" "$scratch/smoke-start.png" empty "$wait_seconds" || fail "the views are not empty at the start"

# "&File" -> "&Recent Files" -> the sample, each pop-up awaited before the next key.
x xdotool windowfocus --sync "$window"
x xdotool key alt+f
wait_until "the \"&File\" menu" has_windows 2
x xdotool key r
wait_until "the \"&Recent Files\" menu" has_windows 3
x xdotool key Return
"$screenshot" "$scratch/smoke-loaded.png" loaded "$wait_seconds" ||
    fail "the result views do not show the sample $opened"

# Ctrl+Q asks "Do you really want to quit?"; Return answers with the default button, "Yes".
x xdotool windowfocus --sync "$window"
x xdotool key ctrl+q
question=$(timeout "$wait_seconds" xdotool search --all --sync --onlyvisible --pid "$vindalo_pid" \
    --name "^$quit_caption\$" | head -n 1) || true
[ -n "$question" ] || fail "no quit question \"$quit_caption\" within $wait_seconds s"
x xdotool windowfocus --sync "$question"
x xdotool key Return
wait_until "the program's end after \"Yes\"" program_ended
status=0
wait "$vindalo_pid" || status=$?
vindalo_pid=
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"

echo "PASSED: the program opened the sample from the recent-file list and quit with exit code 0"
echo "screenshots: $scratch/smoke-start.png $scratch/smoke-loaded.png"
