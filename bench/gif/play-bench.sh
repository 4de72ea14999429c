#!/usr/bin/env bash
# What playing a GIF costs: corvessa-gif play beside gifview -a (Debian package gifsicle)
# and nsxiv -a (package nsxiv), each playing the same 640 x 480, 100-frame animation (every
# frame the whole picture, 50 ms a frame, made by gif_bench_animation) for 10 s on a
# 1920 x 1080 virtual screen (Xvfb); corvessa-gif plays in a window covering the screen.
# Printed: CPU seconds per second of playback for each player, alone and with the X server's
# share, and the ratios; and from corvessa-gif's trace the frames shown per second against
# the 20 the delays ask for, with the steps that came more than one 10 ms tick late and the
# frames that were skipped.
#
# Run from a build with benchmarks:
#   cmake -S . -B build-bench -DCORVESSA_BENCH=ON
#   cmake --build build-bench --target corvessa-gif gif_bench_animation
#   bench/gif/play-bench.sh build-bench/bin
# A missing peer is installed with apt-get when that can be done (as root); otherwise it
# is left out. PLAY_SECONDS changes the 10 s.
set -uo pipefail
bin=${1:?usage: play-bench.sh BIN_DIR}
seconds=${PLAY_SECONDS:-10}
warmup=2
work=$(mktemp -d)
xvfb="" player=""
cleanup() {
  [ -n "$player" ] && kill -KILL "$player" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

for tool in corvessa-gif gif_bench_animation; do
  [ -x "$bin/$tool" ] || { echo "play-bench: $bin/$tool is not built" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "play-bench: Xvfb is needed" >&2; exit 1; }

# Installs a peer's package when its program is missing and apt-get can be used.
have_peer() {
  local program=$1 package=$2
  command -v "$program" >/dev/null && return 0
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    echo "installing $package for $program" >&2
    apt-get install -y -q "$package" >/dev/null 2>&1 ||
      { apt-get update -q >/dev/null 2>&1 && apt-get install -y -q "$package" >/dev/null 2>&1; }
  fi
  command -v "$program" >/dev/null
}

# Clock ticks a process has run, all its threads, user and system.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
hz=$(getconf CLK_TCK)

"$bin/gif_bench_animation" "$work/anim.gif" 640 480 100 5 || exit 1

for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "${display:-}" ] || { echo "play-bench: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

# Ends a player: SIGTERM, and SIGKILL when that has not ended it within 3 s.
stop() {
  kill "$1" 2>/dev/null
  for _ in $(seq 60); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$1" 2>/dev/null; then
    echo "play-bench: process $1 did not end on SIGTERM" >&2
    kill -KILL "$1" 2>/dev/null
  fi
  wait "$1" 2>/dev/null
}

declare -A own total
# measure NAME COMMAND...: runs the player, lets it settle, then takes its CPU and the X
# server's over the next $seconds seconds.
measure() {
  local name=$1
  shift
  "$@" 2>"$work/$name.err" >/dev/null &
  player=$!
  sleep "$warmup"
  if ! kill -0 "$player" 2>/dev/null; then
    echo "$name: ended before it was measured: $(head -c 300 "$work/$name.err")" >&2
    player=""
    return 1
  fi
  local p0 x0 t0 p1 x1 t1
  p0=$(ticks "$player") x0=$(ticks "$xvfb") t0=$(now_ms)
  sleep "$seconds"
  p1=$(ticks "$player") x1=$(ticks "$xvfb") t1=$(now_ms)
  stop "$player"
  player=""
  own[$name]=$(awk -v d=$((p1 - p0)) -v hz="$hz" -v ms=$((t1 - t0)) 'BEGIN { printf "%.3f", d / hz / (ms / 1000) }')
  total[$name]=$(awk -v d=$((p1 - p0 + x1 - x0)) -v hz="$hz" -v ms=$((t1 - t0)) 'BEGIN { printf "%.3f", d / hz / (ms / 1000) }')
}

measure corvessa "$bin/corvessa-gif" play "$work/anim.gif" --size 1920x1080 --trace
cp "$work/corvessa.err" "$work/trace"
have_peer gifview gifsicle && measure gifview gifview -a "$work/anim.gif"
have_peer nsxiv nsxiv && measure nsxiv nsxiv -a "$work/anim.gif"

echo
echo "CPU seconds per second of playback (640 x 480, 100 frames, 50 ms a frame, ${seconds} s, 1920 x 1080 screen)"
printf "  %-10s %10s %22s\n" player "player" "player + X server"
for name in corvessa gifview nsxiv; do
  if [ -n "${own[$name]:-}" ]; then
    printf "  %-10s %10s %22s\n" "$name" "${own[$name]}" "${total[$name]}"
  else
    printf "  %-10s %10s\n" "$name" "skipped"
  fi
done
declare -A goal=([gifview]="player 0.50x or less" [nsxiv]="below 1")
for peer in gifview nsxiv; do
  [ -n "${own[$peer]:-}" ] && [ -n "${own[corvessa]:-}" ] || continue
  awk -v a="${own[corvessa]}" -v b="${own[$peer]}" -v c="${total[corvessa]}" -v d="${total[$peer]}" -v p="$peer" \
    -v g="${goal[$peer]}" \
    'BEGIN { printf "  corvessa / %-8s %6.2fx player, %6.2fx with the X server   (goal: %s)\n", p, (b > 0 ? a / b : 0), (d > 0 ? c / d : 0), g }'
done

# The trace: "step FRAME MILLISECONDS" for each frame that came on show. The first second
# is left out, as the window was still coming up.
echo
echo "corvessa-gif frame steps (delays ask for 20 frames a second, one every 50 ms):"
awk -v asked=50 '
  $1 == "step" { n++; frame[n] = $2; at[n] = $3 }
  END {
    first = 0
    for (i = 1; i <= n; i++) if (at[i] >= at[1] + 1000) { first = i; break }
    if (!first || n - first < 2) { print "  too few steps traced"; exit }
    late = 0; skipped = 0; worst = 0
    for (i = first + 1; i <= n; i++) {
      gap = at[i] - at[i - 1]
      if (gap > worst) worst = gap
      if (gap > asked + 10) late++
      if (frame[i] != frame[i - 1] % 100 + 1) skipped++
    }
    steps = n - first
    printf "  %d steps in %.1f s: %.2f frames a second shown, 20.00 asked\n", steps, (at[n] - at[first]) / 1000, steps * 1000 / (at[n] - at[first])
    printf "  longest time between steps %.1f ms; %d steps more than 10 ms late; %d frames skipped\n", worst, late, skipped
  }' "$work/trace"
