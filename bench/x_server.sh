# Sourced by the benchmarks that show a window: a private X server (Xvfb) with a screen of
# $screen (default 1280x1024x24) on a display number nobody uses, in $work (which the caller
# made), then Openbox on it unless $window_manager is set empty. Sets DISPLAY, and `xvfb` and
# `wm` to the two processes for the caller's clean-up.
# Xvfb picks the display number itself and writes it to descriptor 3.
Xvfb -displayfd 3 -screen 0 "${screen:-1280x1024x24}" -nolisten tcp 3>"$work/display" \
    >/dev/null 2>&1 &
xvfb=$!
i=0
while [ ! -s "$work/display" ] && [ $i -lt 50 ]; do
    sleep 0.1
    i=$((i + 1))
done
[ -s "$work/display" ] || { echo "$0: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
wm=
if [ -n "${window_manager-openbox}" ]; then
    "${window_manager-openbox}" >/dev/null 2>&1 &
    wm=$!
    sleep 0.5
fi
