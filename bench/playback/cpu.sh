#!/bin/sh
# Processor time of whole players over the first 10 s of an MP3 (a tone of 30 s unless SONG
# gives another length in seconds), the sound going to a private PulseAudio server: Zarvi's
# window on a private X server (Xvfb), gst-play-1.0 and mpv (no video). The players take turns,
# run by run. For each: user + sys seconds of the whole process
# from its start, and once playing (after the first 3 s) its wake-ups per second (voluntary
# context switches of its threads) and the milliseconds of processor time per second its
# threads used: the cost of playing on, without the start. Zarvi is also measured idle: the window without a file.
# BEFORE=DIR adds the build in DIR (its zarvi), interleaved the same way.
# Prints each run, then the medians (with the spread) and the ratios of Zarvi's median to each
# player's.
# The position slider's handle moves a pixel in about 1/240 of the song (8 times a second for
# 30 s, once a second for 4 minutes), and the window draws it each time.
# Usage: [BEFORE=DIR] [SONG=SECONDS] bench/playback/cpu.sh [BUILD_DIR] [RUNS] [SECONDS]
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
seconds=${3:-10}
settle=3
meter=$build/bench/playback/cpu-used
work=$(mktemp -d)
pulse= xvfb=
trap 'kill $pulse $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

. "$(dirname "$0")/../pulse_server.sh"
mkdir -p "$work/home/.config/Zarvi" "$work/song"
printf '[Options]\nStartup=0\n' >"$work/home/.config/Zarvi/Zarvi.conf"
"$build/bench/gapless/gapless_tool" waves "$work" 1 "$((${SONG:-30} * 1000))"
lame --quiet -b 192 "$work/tone00.wav" "$work/song/song.mp3"
song=$work/song/song.mp3

screen=1280x800x24 window_manager=
. "$(dirname "$0")/../x_server.sh"
unset QT_QPA_PLATFORM

players="zarvi"
[ -n "${BEFORE:-}" ] && players="$players before"
players="$players gst-play-1.0 mpv idle"

# measure NAME: one run of that player; appends "cpu wakeups playing" to $work/NAME
measure() {
    case $1 in
    zarvi) set -- "$build/zarvi" "$song" ;;
    before) set -- "$(cd "$BEFORE" && pwd)/zarvi" "$song" ;;
    gst-play-1.0) set -- gst-play-1.0 --no-interactive "$song" ;;
    mpv) set -- mpv --no-config --no-video --ao=pulse "$song" ;;
    idle) set -- "$build/zarvi" ;;
    esac
    "$meter" "$seconds" "$settle" "$@"
}

# One untimed run first: the fresh home's font and plugin caches are made then.
"$meter" 3 1 "$build/zarvi" "$song" >/dev/null
"$meter" 3 1 gst-play-1.0 --no-interactive "$song" >/dev/null
for p in $players; do : >"$work/$p"; done
for run in $(seq 1 "$runs"); do
    line="run $run:"
    for p in $players; do
        m=$(measure "$p")
        echo "$m" >>"$work/$p"
        set -- $m
        line="$line $p $1 s $2/s $3 ms/s,"
    done
    echo "${line%,}"
done

# column FILE N: the median, lowest and highest of column N
column() {
    awk -v n="$2" '{ print $n }' "$1" | sort -n |
        awk '{ v[NR] = $1 } END { printf "%s %s %s", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
g=$(column "$work/gst-play-1.0" 1)
m=$(column "$work/mpv" 1)
gr=$(column "$work/gst-play-1.0" 3)
echo "medians over $runs runs of ${seconds} s (lowest-highest):"
for p in $players; do
    c=$(column "$work/$p" 1) w=$(column "$work/$p" 2) r=$(column "$work/$p" 3)
    echo "$p $c $w $g $m $r $gr" | awk '{
        printf "  %-13s cpu %s s (%s-%s), wake-ups %s/s (%s-%s)", $1, $2, $3, $4, $5, $6, $7
        if ($1 == "zarvi" || $1 == "before")
            printf ", %.2fx gst-play-1.0, %.2fx mpv", $2 / $8, $2 / $11
        printf "\n  %-13s playing %s ms/s (%s-%s)", "", $14, $15, $16
        if ($1 == "zarvi" || $1 == "before") printf ", %.2fx gst-play-1.0", $14 / $17
        printf "\n" }'
done
