# Sourced by the benchmarks' run scripts: a private session bus (the script runs itself again
# under dbus-run-session), a private Xvfb with its pointer in a corner and a fresh home, and the
# helpers they share.
#   source "$(dirname "$0")/../session.sh" "$@"   first, before the script changes directory;
#   afterwards DISPLAY and HOME are set, $home is the fresh home, and everything is removed
#   again when the script ends
if [ -z "${NUMILO_BENCH_BUS:-}" ]; then
  command -v dbus-run-session > /dev/null || { echo "bench: dbus-run-session is missing" >&2; exit 1; }
  NUMILO_BENCH_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

home=$(mktemp -d)
bench_width=1024
bench_height=768
exec 3> "$home/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 ${bench_width}x${bench_height}x24 \
  2> "$home/xvfb.log" &
bench_xvfb=$!
exec 3>&-
bench_pids=()
bench_cleanup() {
  for pid in "${bench_pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  kill $bench_xvfb 2> /dev/null; wait $bench_xvfb 2> /dev/null; rm -rf "$home"
}
trap bench_cleanup EXIT
for _ in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.05; done
[ -s "$home/display" ] || { echo "bench: Xvfb did not start" >&2; cat "$home/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(cat "$home/display") HOME=$home XDG_CONFIG_HOME=$home/.config
export XDG_RUNTIME_DIR=$home QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
mkdir -p "$XDG_CONFIG_HOME"
# The pointer waits in the screen's corner, where no program's window opens: a window mapped
# under it handles an Enter before its first frame (Qt asks the server about the pointer's
# devices then), which would fall only on the programs that happen to open under the pointer
# (Xvfb puts it at the centre, where the calculator's first window is).
xdotool mousemove $((bench_width - 1)) $((bench_height - 1))

# Its arguments one a line, as given in odd rounds ($1) and reversed in even ones, so that no
# program always takes its turn at the same place, after the same other program.
turn_order() {
  local round=$1
  shift
  if (( round % 2 )); then
    printf '%s\n' "$@"
  else
    for (( i = $#; i >= 1; i-- )); do printf '%s\n' "${!i}"; done
  fi
}

# The median of the numbers on standard input, one a line, then the range that holds the true
# median with 95 % confidence whatever the numbers' distribution (the order statistics
# n/2 - 0.98 sqrt(n) and n/2 + 1 + 0.98 sqrt(n)).
median_and_range() {
  sort -g | awk '{ v[NR] = $1 } END {
    spread = 0.98 * sqrt(NR); low = int(NR / 2 - spread); high = -int(-(NR / 2 + 1 + spread))
    if (low < 1) low = 1
    if (high > NR) high = NR
    print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[low], v[high] }'
}
# The median alone.
median() { median_and_range | cut -d' ' -f1; }

# Starts the calculator once, waits for its window and ends it with SIGTERM, so that it stores
# its settings file; the file is copied to $1.
store_settings() {
  "$numilo" > /dev/null 2>&1 &
  local calc=$!
  timeout 20 xdotool search --sync --onlyvisible --name '^Numilo$' > /dev/null || true
  kill -TERM $calc
  wait $calc || true
  cp "$XDG_CONFIG_HOME/Numilo_settings" "$1"
}
# The calculator's settings file with Audio Feedback off and on, in $home/sound-off and
# $home/sound-on; $1 is the build's keys_set_audio_feedback.
store_sound_settings() {
  store_settings "$home/sound-off"
  cp "$home/sound-off" "$home/sound-on"
  "$1" "$home/sound-on" on
}
