#!/bin/bash
# Listing a tree one network round trip away: a generated tree of 100,000 files in 10,000
# folders seen through delayfs (every lookup, attribute request and directory read answered
# DELAY ms late, entry types with the entries) at 0, 1 and 5 ms. Side by side on each mount:
# the Zarvi listing, a bare single-threaded readdir walk and find | sort -f, three rounds of
# the three in turn; each round starts after the file system's attribute cache (1 s) has
# expired, so every round pays its round trips. Needs /dev/fuse and root (or fusermount3).
# usage: bench/catalogue/network.sh [BUILD_DIR] [TREE_DIR] [DELAYS...]
set -euo pipefail
build=$(realpath "${1:-build}")
work=$(mktemp -d)
tree=${2:-$work/tree}
shift $(( $# > 2 ? 2 : $# ))
delays=("$@")
[ ${#delays[@]} -gt 0 ] || delays=(0 1 5)
[ -d "$tree" ] || "$build/bench-catalogue-make-tree" "$tree" 100000 10000
mnt=$work/mnt
mkdir -p "$mnt"
fs_pid=
unmount() {
  [ -n "$fs_pid" ] || return 0
  fusermount3 -u "$mnt" 2>/dev/null || umount "$mnt" 2>/dev/null || true
  wait "$fs_pid" 2>/dev/null || true
  fs_pid=
}
trap 'unmount; rm -rf "$work/mnt"' EXIT

exts=(wav aif aiff aifc mp2 mpa mpe mpeg mpg m1v mp3 m3u au snd avi mov qt mid rmi midi)
find_cmd=(find "$mnt" -type f "(")
for e in "${exts[@]}"; do
  [ "${find_cmd[-1]}" = "(" ] || find_cmd+=(-o)
  find_cmd+=(-iname "*.$e")
done
find_cmd+=(")")

zarvi_scan() { "$build/bench-catalogue-scan" -r -q "$mnt" >/dev/null; }
serial_walk() { "$build/bench-catalogue-walk" "$mnt" >/dev/null; }
find_sorted() { "${find_cmd[@]}" | LC_ALL=C sort -f >/dev/null; }

# Wall time of one run in milliseconds.
timed() {
  local t0 t1
  t0=$(date +%s%N); "$1"; t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000000 ))
}

# "median (min-max)" of three numbers.
spread() {
  printf '%s\n' "$@" | sort -n | tr '\n' ' ' | awk '{printf "%8d ms (%d-%d)", $2, $1, $3}'
}

echo "tree: $tree ($("$build/bench-catalogue-walk" "$tree"))"
printf '%-6s %-28s %-28s %-28s %s\n' delay "Zarvi listing" "serial readdir walk" \
  "find | sort -f" "Zarvi / serial"
for delay in "${delays[@]}"; do
  "$build/delayfs" "$tree" "$mnt" "$delay" &
  fs_pid=$!
  for _ in $(seq 50); do mountpoint -q "$mnt" && break; sleep 0.1; done
  mountpoint -q "$mnt" || { echo "delayfs did not mount" >&2; exit 1; }
  zarvi_scan # the first listing of a new mount also makes the file system's nodes
  z=() w=() f=()
  for _ in 1 2 3; do
    sleep 1.2; z+=($(timed zarvi_scan))
    sleep 1.2; w+=($(timed serial_walk))
    sleep 1.2; f+=($(timed find_sorted))
  done
  zm=$(printf '%s\n' "${z[@]}" | sort -n | sed -n 2p)
  wm=$(printf '%s\n' "${w[@]}" | sort -n | sed -n 2p)
  printf '%-6s %-28s %-28s %-28s %.3fx\n' "${delay}ms" "$(spread "${z[@]}")" \
    "$(spread "${w[@]}")" "$(spread "${f[@]}")" "$(awk -v a="$zm" -v b="$wm" 'BEGIN{print a/b}')"
  unmount
done
