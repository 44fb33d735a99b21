#!/bin/sh
# The join between files, heard from a private PulseAudio server: each player plays ten files
# that hold one tone cut in ten (waves, and the same waves encoded to MP3 by LAME with its
# gapless information), ten MIDI notes, or five waves and five notes in turn ("mixed"), to a
# null sink whose monitor is recorded sample by sample (44.1 kHz, so the silences are measured
# to 0.02 ms). The players take turns, run by run: Zarvi's window in auto advance,
# gst-play-1.0 --gapless and mpv --gapless-audio=yes.
# Usage: bench/gapless/run.sh [BUILD_DIR] [RUNS] [EARLIER_BUILD_DIR]
# (an earlier build's zarvi, when given, takes its turn too, as "earlier"; KINDS="midi" or any
# of "waves mp3 midi mixed" plays only those files)
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
earlier=${3:+$(cd "$3" && pwd)/zarvi}
tool=$build/bench/gapless/gapless_tool
work=$(mktemp -d)
pulse=
trap 'kill $pulse 2>/dev/null || true; rm -rf "$work"' EXIT

. "$(dirname "$0")/../pulse_server.sh"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$work/home/.config/Zarvi" "$work/waves" "$work/mp3" "$work/midi" "$work/mixed"
printf '[Options]\nStartup=0\n' >"$work/home/.config/Zarvi/Zarvi.conf"

"$tool" waves "$work/waves" 10 500
for f in "$work"/waves/*.wav; do
    lame --quiet -b 128 "$f" "$work/mp3/$(basename "$f" .wav).mp3"
done
"$tool" midi "$work/midi" 10 500
# the even waves and the odd notes in turn: a wave is followed by a note and a note by a wave
for i in 0 2 4 6 8; do
    cp "$work/waves/tone0$i.wav" "$work/mixed/part0$i.wav"
    cp "$work/midi/note0$((i + 1)).mid" "$work/mixed/part0$((i + 1)).mid"
done
# ten files of 22050 + 37 i samples, or ten notes of 500 ms, or five of each
tone_ms=5037.8
midi_ms=5000
mixed_ms=5016.8

# hear OUT EXPECTED_MS MIN_MS COMMAND...: records while COMMAND runs (a window is ended after the
# files' length and three seconds more) and prints the silences inside the sound.
hear() {
    out=$1 expected=$2 least=$3
    shift 3
    parec -d capture.monitor --raw --format=s16le --rate=44100 --channels=1 \
        --latency-msec=1 >"$out" &
    rec=$!
    sleep 0.3
    case $1 in
    */zarvi)
        "$@" >/dev/null 2>&1 &
        player=$!
        sleep 8
        kill "$player" 2>/dev/null || true
        wait "$player" 2>/dev/null || true
        ;;
    *) timeout 30 "$@" >/dev/null 2>&1 </dev/null || true ;;
    esac
    sleep 0.3
    kill "$rec"
    wait "$rec" 2>/dev/null || true
    "$tool" gaps "$out" "$expected" "$least"
}

for kind in ${KINDS:-waves mp3 midi mixed}; do
    # a note's waveform rests near zero for up to a few tenths of a millisecond
    expected=$tone_ms least=0.2
    [ "$kind" = midi ] && expected=$midi_ms least=1
    [ "$kind" = mixed ] && expected=$mixed_ms least=1
    for run in $(seq 1 "$runs"); do
        files=$(ls "$work/$kind"/*)
        printf '%s run %s zarvi      ' "$kind" "$run"
        hear "$work/z.raw" "$expected" "$least" "$build/zarvi" "$work/$kind"
        if [ -n "$earlier" ]; then
            printf '%s run %s earlier    ' "$kind" "$run"
            hear "$work/e.raw" "$expected" "$least" "$earlier" "$work/$kind"
        fi
        printf '%s run %s gst-play   ' "$kind" "$run"
        # shellcheck disable=SC2086
        hear "$work/g.raw" "$expected" "$least" gst-play-1.0 --gapless --no-interactive $files
        printf '%s run %s mpv        ' "$kind" "$run"
        # shellcheck disable=SC2086
        hear "$work/m.raw" "$expected" "$least" mpv --no-config --gapless-audio=yes --no-video \
            --ao=pulse $files
    done
done
