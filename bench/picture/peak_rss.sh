#!/bin/sh
# Peak memory (VmHWM, the whole process) of showing a 1920x1080 JPEG: Zarvi against feh on the
# same file, under Xvfb and Openbox. The programs take turns run by run; each run waits until
# the picture's window is on the screen, lets it settle, reads the peak and ends the program.
# Prints each one's median, the ratio, and Zarvi's window without a picture.
# Usage: bench/picture/peak_rss.sh [BUILD_DIR] [RUNS] [EARLIER_ZARVI]
# (feh is needed for this benchmark only)
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
zarvi=$build/zarvi
earlier=${3:-}
work=$(mktemp -d)
xvfb= wm=
trap 'kill $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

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

# peak NAME PROGRAM [ARG...]: the peak resident set in KiB of PROGRAM once a window whose name
# matches NAME is visible and a second has passed.
peak() {
    name=$1
    shift
    # a fresh start: stills shown, no instance socket left by the ended run
    rm -rf "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"/zarvi-*
    mkdir -p "$XDG_CONFIG_HOME/Zarvi"
    printf '[Options]\nImages=1\n' >"$XDG_CONFIG_HOME/Zarvi/Zarvi.conf"
    "$@" >/dev/null 2>&1 &
    pid=$!
    tries=0
    until xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; do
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

median() {
    sort -n "$1" | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'
}

: >"$work/zarvi"
: >"$work/feh"
: >"$work/earlier"
: >"$work/bare"
run=0
while [ $run -lt "$runs" ]; do
    peak 'photo\.jpg' "$zarvi" "$picture" >>"$work/zarvi"
    peak 'photo\.jpg' feh "$picture" >>"$work/feh"
    [ -z "$earlier" ] || peak 'photo\.jpg' "$earlier" "$picture" >>"$work/earlier"
    peak '^Zarvi - ' "$zarvi" "$work/empty" >>"$work/bare"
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
