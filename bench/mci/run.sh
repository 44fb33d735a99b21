#!/bin/sh
# Whole-process figures of the media engine, side by side in one run:
#  1. playing a 50 ms wave file to its end: zarvi-mci, gst-play-1.0, mpv (all to a clocked null output)
#  2. peak memory playing a 3 s MP3: zarvi-mci against mpv
#  3. the per-query cost of "status dede position" while playing (Google Benchmark)
# Usage: bench/mci/run.sh BUILD_DIR [RUNS]
set -eu
build=${1:?usage: run.sh BUILD_DIR [RUNS]}
runs=${2:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

gst-launch-1.0 -q audiotestsrc num-buffers=5 samplesperbuffer=441 ! \
  audio/x-raw,rate=44100,channels=2 ! wavenc ! filesink location="$work/short.wav"
gst-launch-1.0 -q audiotestsrc num-buffers=30 samplesperbuffer=4410 ! \
  audio/x-raw,rate=44100,channels=2 ! lamemp3enc ! filesink location="$work/long.mp3"

export ZARVI_AUDIO_SINK="fakesink sync=true" ZARVI_VIDEO_SINK="fakesink sync=true"
export QT_QPA_PLATFORM=offscreen

zarvi() { "$build/zarvi-mci" "open \"$1\" alias dede" "play dede wait" >/dev/null 2>&1; }
gstplay() { gst-play-1.0 -q --no-interactive --audiosink="fakesink sync=true" "$1" >/dev/null 2>&1; }
mpvnull() { mpv --no-config --really-quiet --ao=null --vo=null "$1" >/dev/null 2>&1; }

# Median wall time in milliseconds of $runs runs of a shell function on a file.
median_ms() {
  fn=$1 file=$2
  $fn "$file" # warm-up
  i=0
  while [ $i -lt "$runs" ]; do
    start=$(date +%s%N)
    $fn "$file"
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 ))
    i=$((i + 1))
  done | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

peak_kb() {
  /usr/bin/time -f %M -o "$work/mem" "$@" >/dev/null 2>&1
  cat "$work/mem"
}

echo "50 ms wave to its end, median of $runs runs (ms):"
printf '  zarvi-mci    %s\n' "$(median_ms zarvi "$work/short.wav")"
printf '  gst-play-1.0 %s\n' "$(median_ms gstplay "$work/short.wav")"
printf '  mpv          %s\n' "$(median_ms mpvnull "$work/short.wav")"

echo "peak memory playing a 3 s MP3 (KiB):"
printf '  zarvi-mci    %s\n' "$(peak_kb "$build/zarvi-mci" "open \"$work/long.mp3\" alias dede" "play dede wait")"
printf '  mpv          %s\n' "$(peak_kb mpv --no-config --really-quiet --ao=null --vo=null "$work/long.mp3")"

echo "query cost while playing:"
"$build/bench_mci_query" --benchmark_filter=Position 2>/dev/null | grep BM_
