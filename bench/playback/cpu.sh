#!/bin/sh
# Processor time of whole players over the first 10 s of an MP3, the sound going to a private
# PulseAudio server: Zarvi's window on a private X server (Xvfb), gst-play-1.0 and mpv (no
# video). The players take turns, run by run; prints each run's user + sys seconds, the
# medians and the ratios of Zarvi's median to each peer's.
# Usage: bench/playback/cpu.sh [BUILD_DIR] [RUNS] [SECONDS]
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
seconds=${3:-10}
work=$(mktemp -d)
pulse= xserver=
trap 'kill $pulse $xserver 2>/dev/null || true; rm -rf "$work"' EXIT

. "$(dirname "$0")/../pulse_server.sh"
mkdir -p "$work/home/.config/Zarvi" "$work/song"
printf '[Options]\nStartup=0\n' >"$work/home/.config/Zarvi/Zarvi.conf"
"$build/bench/gapless/gapless_tool" waves "$work" 1 30000
lame --quiet -b 192 "$work/tone00.wav" "$work/song/song.mp3"

display=$(($$ % 400 + 100))
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -nolisten tcp -screen 0 1280x800x24 >"$work/x.log" 2>&1 &
xserver=$!
sleep 1
export DISPLAY=":$display"
unset QT_QPA_PLATFORM

# cpu COMMAND...: runs it for $seconds and prints the user + sys seconds it used
cpu() {
    "$@" >/dev/null 2>&1 </dev/null &
    child=$!
    sleep "$seconds"
    # fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks
    used=$(awk -v hz="$(getconf CLK_TCK)" '{ printf "%.3f", ($14 + $15) / hz }' \
        "/proc/$child/stat")
    kill "$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
    echo "$used"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$work/zarvi" && : >"$work/gst" && : >"$work/mpv"
for run in $(seq 1 "$runs"); do
    z=$(cpu "$build/zarvi" "$work/song/song.mp3")
    g=$(cpu gst-play-1.0 --no-interactive "$work/song/song.mp3")
    m=$(cpu mpv --no-config --no-video --ao=pulse "$work/song/song.mp3")
    echo "run $run: zarvi $z s, gst-play-1.0 $g s, mpv $m s"
    echo "$z" >>"$work/zarvi" && echo "$g" >>"$work/gst" && echo "$m" >>"$work/mpv"
done
z=$(median <"$work/zarvi") g=$(median <"$work/gst") m=$(median <"$work/mpv")
awk -v z="$z" -v g="$g" -v m="$m" 'BEGIN {
    printf "median: zarvi %s s, gst-play-1.0 %s s, mpv %s s; ratio zarvi/gst-play-1.0 %.2f, zarvi/mpv %.2f\n",
        z, g, m, z / g, z / m }'
