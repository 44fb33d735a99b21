# Sourced by the benchmarks that hear what a player plays: a private PulseAudio server in
# $work (which the caller made) with one null sink, "capture", whose monitor records it.
# Sets HOME and the runtime folders to $work as well, and `pulse` to the server's process.
mkdir -p "$work/home/.config" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
export PULSE_RUNTIME_PATH="$work/run/pulse" PULSE_STATE_PATH="$work/state"
export PULSE_SERVER="unix:$work/native"
unset ZARVI_AUDIO_SINK ZARVI_VIDEO_SINK DBUS_SESSION_BUS_ADDRESS
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    -L "module-native-protocol-unix socket=$work/native auth-anonymous=1" \
    -L "module-null-sink sink_name=capture rate=44100 channels=1 format=s16le" \
    >"$work/pulse.log" 2>&1 &
pulse=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do pactl info >/dev/null 2>&1 && break; sleep 0.2; done
