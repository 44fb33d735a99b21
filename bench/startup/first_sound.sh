#!/bin/sh
# Start until the first sound: the time from starting a player on one wave until the first
# non-silent sample that a private PulseAudio server's null sink plays (its monitor recorded at
# 44.1 kHz in 1 ms blocks; see sound_wait.cpp). The players take turns run by run: Zarvi on the
# wave, Zarvi on the folder that holds it, gst-play-1.0 and mpv on the wave; Zarvi's window is
# on a private Xvfb with Openbox and starts with fresh settings each run. Prints each one's
# median and spread, and the ratios to gst-play-1.0.
# Usage: bench/startup/first_sound.sh [BUILD_DIR] [RUNS] [EARLIER_ZARVI]
# (an earlier build's zarvi, when given, takes its turn on the wave as "earlier")
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
earlier=${3:-}
wait=$build/sound-wait
work=$(mktemp -d)
pulse= xvfb= wm=
trap 'kill $wm $xvfb $pulse 2>/dev/null || true; rm -rf "$work"' EXIT

. "$(dirname "$0")/../pulse_server.sh"
. "$(dirname "$0")/../x_server.sh"
mkdir -p "$work/one"
# one wave of 2 s: a cosine, loud from its first sample
"$build/bench/gapless/gapless_tool" waves "$work/one" 1 2000
wave=$work/one/tone00.wav

# turn NAME COMMAND...: one run, its time appended to $work/NAME
turn() {
    name=$1
    shift
    rm -rf "$HOME/.config/Zarvi" "$XDG_RUNTIME_DIR"/zarvi-*
    "$wait" 10 "$@" 2>>"$work/errors" >>"$work/$name" || echo "$name: no sound" >&2
    sleep 0.2
}

players="zarvi-file zarvi-folder gst-play mpv"
[ -n "$earlier" ] && players="$players earlier"
for p in $players; do : >"$work/$p"; done
# one unmeasured turn each, so that every program's files are in the page cache
for round in warm $(seq 1 "$runs"); do
    turn zarvi-file "$build/zarvi" "$wave"
    turn zarvi-folder "$build/zarvi" "$work/one"
    turn gst-play gst-play-1.0 --no-interactive "$wave"
    turn mpv mpv --no-config --no-video --ao=pulse "$wave"
    [ -n "$earlier" ] && turn earlier "$earlier" "$wave"
    if [ "$round" = warm ]; then for p in $players; do : >"$work/$p"; done; fi
done

# stats FILE: median, lowest and highest
stats() {
    sort -n "$1" | awk '{a[NR]=$1} END {
        m = (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2
        printf "%.1f %.1f %.1f\n", m, a[1], a[NR]}'
}
read -r gmed _ _ <<EOT
$(stats "$work/gst-play")
EOT
for p in $players; do
    read -r med low high <<EOT
$(stats "$work/$p")
EOT
    printf '%-13s median %6.1f ms  (%5.1f-%5.1f)  x gst-play %.2f\n' "$p" "$med" "$low" "$high" \
        "$(echo "$med $gmed" | awk '{print $1 / $2}')"
done
