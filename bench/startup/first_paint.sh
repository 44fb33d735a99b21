#!/bin/sh
# Start until the window is mapped, Zarvi against feh, under Xvfb and Openbox. The two take turns
# run by run; each run starts a fresh settings folder for Zarvi and a small picture for feh.
# Prints each one's median, the ratio, and the same pinned to two cores (taskset -c 0,1).
# Usage: bench/startup/first_paint.sh [BUILD_DIR] [RUNS] [EARLIER_ZARVI]
# (an earlier build's zarvi, when given, takes its turn as "earlier"; feh is needed for this
# benchmark only)
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-20}
zarvi=$build/zarvi
earlier=${3:-}
wait=$build/map-wait
work=$(mktemp -d)
xvfb= wm=
trap 'kill $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

. "$(dirname "$0")/../x_server.sh"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'P6\n64 64\n255\n' >"$work/pic.ppm"
head -c 12288 /dev/urandom >>"$work/pic.ppm"

median() {
    sort -n "$1" | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'
}

# series PREFIX...: RUNS interleaved runs of each, into $work/zarvi, $work/earlier and $work/feh
series() {
    : >"$work/zarvi"
    : >"$work/earlier"
    : >"$work/feh"
    "$@" "$wait" "$zarvi" >/dev/null 2>&1 || true
    [ -z "$earlier" ] || "$@" "$wait" "$earlier" >/dev/null 2>&1 || true
    "$@" "$wait" feh "$work/pic.ppm" >/dev/null 2>&1 || true
    i=0
    while [ $i -lt "$runs" ]; do
        # a fresh start: no settings, and no instance socket left by the ended run
        rm -rf "$HOME/.config" "$HOME/.cache" "$XDG_RUNTIME_DIR"/zarvi-*
        "$@" "$wait" "$zarvi" 2>/dev/null >>"$work/zarvi"
        if [ -n "$earlier" ]; then
            rm -rf "$HOME/.config" "$HOME/.cache" "$XDG_RUNTIME_DIR"/zarvi-*
            "$@" "$wait" "$earlier" 2>/dev/null >>"$work/earlier"
        fi
        "$@" "$wait" feh "$work/pic.ppm" 2>/dev/null >>"$work/feh"
        i=$((i + 1))
    done
    z=$(median "$work/zarvi")
    f=$(median "$work/feh")
    printf '%-10s zarvi %7.1f ms   feh %7.1f ms   ratio %.2f\n' "$label" "$z" "$f" \
        "$(echo "$z $f" | awk '{print $1 / $2}')"
    if [ -n "$earlier" ]; then
        e=$(median "$work/earlier")
        printf '%-10s earlier %5.1f ms   ratio %.2f\n' "$label" "$e" \
            "$(echo "$e $f" | awk '{print $1 / $2}')"
    fi
}

label=all-cores series env
label=two-cores series taskset -c 0,1
