#!/usr/bin/env bash
# Measures the whole game under Xvfb at 1024 x 768, 1920 x 1080 and 3840 x 2160, beside the floor
# reference bench/floor_window (an empty window that repaints a 10 x 10 square every 30 ms):
#  - start to first frame: bench/first_frame starts the program and polls the root window every
#    0.5 ms until the field's life line (green, at (W - 140, 20)) shows; median of 5 starts;
#  - CPU while stopped (20 s after the title) and while playing (20 s after a click on the start
#    button), as a share of one core, from utime + stime in /proc/<pid>/stat; the floor's CPU
#    over 20 s;
#  - peak memory: "Maximum resident set size" of GNU time -v over the measured run, which ends
#    with a click on the end button; the floor's over its run.
# Usage: bench/measure_program.sh [BUILD_DIR] [SIZE...] (default build/, a release build, and
# the three sizes; a SIZE is WIDTHxHEIGHT).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" = "--inside" ]; then
  build="$2"; width="$3"; height="$4"
  game="$build/game/zelmo_dan"
  floor="$build/bench/floor_window"
  poll="$build/bench/first_frame"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  # A registry and window registrations of its own, so no other copy or record interferes.
  export ZELMO_REGISTRY_DIR="$work/registry" ZELMO_WINDOWS_DIR="$work/windows"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$ZELMO_REGISTRY_DIR" "$ZELMO_WINDOWS_DIR" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  ticks="$(getconf CLK_TCK)"

  cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
  now_ns() { date +%s%N; }
  # Share of one core used by pid $1 over $2 seconds, in percent.
  cpu_share() {
    local pid="$1" secs="$2" c0 c1 t0 t1
    c0="$(cpu_ticks "$pid")"; t0="$(now_ns)"
    sleep "$secs"
    c1="$(cpu_ticks "$pid")"; t1="$(now_ns)"
    awk -v c="$((c1 - c0))" -v hz="$ticks" -v ns="$((t1 - t0))" \
      'BEGIN { printf "%.2f", 100 * (c / hz) / (ns / 1e9) }'
  }
  megabytes() { awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$1"; }
  child_of() { # the program GNU time ($1) runs
    local pid=""
    while [ -z "$pid" ]; do pid="$(pgrep -P "$1" || true)"; done
    echo "$pid"
  }

  firsts=()
  for _ in 1 2 3 4 5; do
    "$poll" "$game" >"$work/first.txt" 2>/dev/null
    pid="$(sed -n 1p "$work/first.txt")"
    firsts+=("$(sed -n 2p "$work/first.txt")")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
  done
  first_median="$(printf '%s\n' "${firsts[@]}" | sort -n | sed -n 3p)"

  "$poll" /usr/bin/time -v -o "$work/time.txt" "$game" >"$work/first.txt" 2>/dev/null
  timepid="$(sed -n 1p "$work/first.txt")"
  pid="$(child_of "$timepid")"
  sleep 2 # the 1.2 s title, then the stopped state
  stopped="$(cpu_share "$pid" 20)"
  xdotool mousemove 86 $((height - 52 + 17)) click 1
  sleep 1 # the button's 500 ms pause
  playing="$(cpu_share "$pid" 20)"
  [ -n "${ZELMO_SHOT:-}" ] && import -window root "$ZELMO_SHOT-${width}x${height}.png"
  xdotool mousemove 214 $((height - 52 + 17)) click 1
  while kill -0 "$timepid" 2>/dev/null; do sleep 0.05; done

  /usr/bin/time -v -o "$work/floor.txt" "$floor" 2>/dev/null &
  floortime=$!
  floorpid="$(child_of "$floortime")"
  sleep 2
  floorcpu="$(cpu_share "$floorpid" 20)"
  kill "$floorpid"; wait "$floortime" 2>/dev/null || true

  printf '%sx%s: first frame %s ms (median of 5: %s), CPU stopped %s%%, playing %s%%, peak RSS %s MB; floor window: CPU %s%%, peak RSS %s MB\n' \
    "$width" "$height" "$first_median" "${firsts[*]}" "$stopped" "$playing" \
    "$(megabytes "$work/time.txt")" "$floorcpu" "$(megabytes "$work/floor.txt")"
  exit 0
fi

build="$(cd "${1:-$here/build}" && pwd)"
shift || true
sizes=("$@")
if [ ${#sizes[@]} -eq 0 ]; then sizes=(1024x768 1920x1080 3840x2160); fi
for size in "${sizes[@]}"; do
  w="${size%x*}" h="${size#*x}"
  xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$0" --inside "$build" "$w" "$h"
done
