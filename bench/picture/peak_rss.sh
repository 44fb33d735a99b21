#!/bin/sh
# Peak memory (VmHWM, the whole process) of showing a 1920x1080 JPEG: Zarvi against feh on the
# same file, under Xvfb and Openbox. The programs take turns run by run; each run waits until
# the picture's window is on the screen, lets it settle, reads the peak and ends the program.
# Prints each one's median, the ratio, and Zarvi's window without a picture.
# With WAYLAND=1, Zarvi also takes its turns as a Wayland client of weston's headless back end
# (feh has no Wayland client), with the picture and without.
# Usage: [WAYLAND=1] bench/picture/peak_rss.sh [BUILD_DIR] [RUNS] [EARLIER_ZARVI]
# (feh is needed for this benchmark only, weston for WAYLAND=1)
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
zarvi=$build/zarvi
earlier=${3:-}
wayland=${WAYLAND:-0}
work=$(mktemp -d)
xvfb= wm= weston=
trap 'kill $wm $xvfb $weston 2>/dev/null || true; rm -rf "$work"' EXIT

# A screen larger than the picture, so that neither program has a reason to shrink it.
screen=2560x1600x24
. "$(dirname "$0")/../x_server.sh"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/pictures" "$work/empty"
chmod 700 "$XDG_RUNTIME_DIR"

# A picture in every colour (videotestsrc's "colors"), 90% quality: about 0.3 MB.
gst-launch-1.0 -q videotestsrc pattern=colors num-buffers=1 ! \
    video/x-raw,width=1920,height=1080 ! videoconvert ! jpegenc quality=90 ! \
    filesink location="$work/pictures/photo.jpg"
picture=$work/pictures/photo.jpg

if [ "$wayland" = 1 ]; then
    # The compositor's socket in the programs' runtime folder, under a name no run removes.
    weston --backend=headless-backend.so --socket=wayland-bench --width=2560 --height=1600 \
        --idle-time=0 --no-config >"$work/weston.log" 2>&1 &
    weston=$!
    i=0
    while [ ! -S "$XDG_RUNTIME_DIR/wayland-bench" ] && [ $i -lt 100 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    [ -S "$XDG_RUNTIME_DIR/wayland-bench" ] || { echo "peak_rss: weston did not start" >&2; exit 1; }
fi

# x_window NAME: whether a window whose name matches NAME is visible on the X server.
x_window() {
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

# wayland_window CLASS: whether a window of that class has gone to the compositor, as Qt's
# painting log says (on Wayland no other client sees the program's windows).
wayland_window() {
    grep -q "Flushing QRegion.* of $1(" "$work/log"
}

# peak WAIT NAME PROGRAM [ARG...]: the peak resident set in KiB of PROGRAM once `WAIT NAME`
# holds and a second has passed.
peak() {
    wait_for=$1
    name=$2
    shift 2
    # a fresh start: stills shown, no instance socket left by the ended run
    rm -rf "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"/zarvi-*
    mkdir -p "$XDG_CONFIG_HOME/Zarvi"
    printf '[Options]\nImages=1\n' >"$XDG_CONFIG_HOME/Zarvi/Zarvi.conf"
    : >"$work/log"
    "$@" >/dev/null 2>"$work/log" &
    pid=$!
    tries=0
    until $wait_for "$name"; do
        tries=$((tries + 1))
        if [ $tries -gt 500 ]; then
            kill $pid
            echo "peak_rss: no window \"$name\" from $1" >&2
            exit 1
        fi
        sleep 0.02
    done
    sleep 1
    awk '/^VmHWM/ {print $2}' "/proc/$pid/status"
    kill $pid
    wait $pid 2>/dev/null || true
}

# on_wayland PROGRAM [ARG...]: PROGRAM as a client of the compositor, logging its paints
# (in place of the shell that runs it, so that the peak read is the program's).
on_wayland() {
    exec env -u DISPLAY WAYLAND_DISPLAY=wayland-bench QT_QPA_PLATFORM=wayland \
        QT_LOGGING_RULES=qt.widgets.painting=true "$@"
}

median() {
    sort -n "$1" | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'
}

: >"$work/zarvi"
: >"$work/feh"
: >"$work/earlier"
: >"$work/bare"
: >"$work/wl"
: >"$work/wl_earlier"
: >"$work/wl_bare"
run=0
while [ $run -lt "$runs" ]; do
    peak x_window 'photo\.jpg' "$zarvi" "$picture" >>"$work/zarvi"
    peak x_window 'photo\.jpg' feh "$picture" >>"$work/feh"
    [ -z "$earlier" ] || peak x_window 'photo\.jpg' "$earlier" "$picture" >>"$work/earlier"
    peak x_window '^Zarvi - ' "$zarvi" "$work/empty" >>"$work/bare"
    if [ "$wayland" = 1 ]; then
        peak wayland_window zarvi::FrmImage on_wayland "$zarvi" "$picture" >>"$work/wl"
        [ -z "$earlier" ] ||
            peak wayland_window zarvi::FrmImage on_wayland "$earlier" "$picture" >>"$work/wl_earlier"
        peak wayland_window zarvi::Form1 on_wayland "$zarvi" "$work/empty" >>"$work/wl_bare"
    fi
    run=$((run + 1))
done
z=$(median "$work/zarvi")
f=$(median "$work/feh")
b=$(median "$work/bare")
mib() { echo "$1" | awk '{printf "%.1f", $1 / 1024}'; }
printf 'peak RSS, %s runs: zarvi %s MiB   feh %s MiB   ratio %.2f\n' "$runs" "$(mib "$z")" \
    "$(mib "$f")" "$(echo "$z $f" | awk '{print $1 / $2}')"
if [ -n "$earlier" ]; then
    e=$(median "$work/earlier")
    printf '                    earlier zarvi %s MiB   ratio to feh %.2f\n' "$(mib "$e")" \
        "$(echo "$e $f" | awk '{print $1 / $2}')"
fi
printf '                    zarvi without a picture %s MiB\n' "$(mib "$b")"
if [ "$wayland" = 1 ]; then
    w=$(median "$work/wl")
    printf 'on Wayland:         zarvi %s MiB   ratio to zarvi on X11 %.2f\n' "$(mib "$w")" \
        "$(echo "$w $z" | awk '{print $1 / $2}')"
    [ -z "$earlier" ] || printf '                    earlier zarvi %s MiB\n' \
        "$(mib "$(median "$work/wl_earlier")")"
    printf '                    zarvi without a picture %s MiB\n' "$(mib "$(median "$work/wl_bare")")"
fi
