#!/usr/bin/env bash
# bench/games/startup.sh [RUNS]: time from start to the first drawn frame of Gorvane and Tilvex, each
# beside the minimal SDL program (bench/games/sdl_window) with a window of the same size, RUNS times each
# (default 7) in turns, under Xvfb and openbox. Run it in a build folder. Prints one table: the median,
# fastest and slowest time of each, and each game's time over that of the minimal program of its size:
# the ratio of the medians, and in brackets the range of the ratios of runs made one after the other.
# The minimal program runs twice over: with SDL's default window surface (backed by a GL texture where
# SDL finds GL) and with a plain one (no GL context). A second part of the table leaves out of each time the
# waits the program asked for itself before that frame (Gorvane's title waits 200 ms before it draws), as
# bench/games/sleep_log.cpp, preloaded, logs them: what the start costs beside its own waits.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

runs=${1:-7}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || e2e_fail "usage: startup.sh [RUNS]"
export BENCH_SLEEP_SHIM=$BENCH_BUILD/bench/games/sleep_log.so
[[ -f "$BENCH_SLEEP_SHIM" ]] || e2e_fail "$BENCH_SLEEP_SHIM is missing: run this from a build folder with the benchmarks built"
gorvane=$(bench_copy_game gorvane)
tilvex=$(bench_copy_game tilvex)
bench_start_desktop

names=(gorvane tilvex sdl640 sdl720 plain640 plain720)
declare -A label=(
  [gorvane]="Gorvane 640x480"
  [tilvex]="Tilvex 720x480"
  [sdl640]="SDL window 640x480"
  [sdl720]="SDL window 720x480"
  [plain640]="SDL window 640x480, no GL"
  [plain720]="SDL window 720x480, no GL"
)
declare -A baseline=([gorvane]=sdl640 [tilvex]=sdl720)
declare -A plain_baseline=([gorvane]=plain640 [tilvex]=plain720)

# first_frame_of NAME: milliseconds to the first frame of one start, then those of its own sleeps before it.
first_frame_of() {
  case "$1" in
    gorvane) "$bench_first_frame" "$gorvane" ./Gorvane ;;
    tilvex) "$bench_first_frame" "$tilvex" ./Tilvex ;;
    sdl640) "$bench_first_frame" "$E2E_WORK" "$bench_sdl_window" 640 480 default ;;
    sdl720) "$bench_first_frame" "$E2E_WORK" "$bench_sdl_window" 720 480 default ;;
    plain640) "$bench_first_frame" "$E2E_WORK" "$bench_sdl_window" 640 480 plain ;;
    plain720) "$bench_first_frame" "$E2E_WORK" "$bench_sdl_window" 720 480 plain ;;
  esac
}

# One start of each first, not counted: the libraries and pictures come from disk only then.
for name in "${names[@]}"; do first_frame_of "$name" >/dev/null || e2e_fail "${label[$name]} showed no frame"; done

declare -A times=() own=() slept=()
for ((run = 0; run < runs; ++run)); do
  for name in "${names[@]}"; do
    measured=$(first_frame_of "$name") || e2e_fail "${label[$name]} showed no frame"
    read -r ms asleep <<<"$measured"
    times[$name]+="$ms "
    slept[$name]+="$asleep "
    own[$name]+="$(awk -v a="$ms" -v b="$asleep" 'BEGIN { printf "%.1f", a - b }') "
  done
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
lowest() { tr ' ' '\n' | grep . | sort -g | head -n 1; }
highest() { tr ' ' '\n' | grep . | sort -g | tail -n 1; }

# ratio ARRAY NAME BASE: the ratio of the medians, then the range of the run-by-run ratios in brackets.
ratio() {
  local -n figures=$1
  awk -v a="${figures[$2]}" -v b="${figures[$3]}" -v m="$(median <<<"${figures[$2]}")" \
    -v bm="$(median <<<"${figures[$3]}")" '
    BEGIN {
      n = split(a, x, " "); split(b, y, " "); lo = 1e9; hi = 0
      for (i = 1; i <= n; ++i) { r = x[i] / y[i]; if (r < lo) lo = r; if (r > hi) hi = r }
      printf "%.2f (%.2f-%.2f)", m / bm, lo, hi
    }'
}

# table ARRAY: one row a program.
table() {
  local -n figures=$1
  printf '%-26s %7s %7s %7s   %-18s %s\n' program median fastest slowest "x SDL window" "x no-GL window"
  for name in "${names[@]}"; do
    printf '%-26s %7.1f %7.1f %7.1f' "${label[$name]}" "$(median <<<"${figures[$name]}")" \
      "$(lowest <<<"${figures[$name]}")" "$(highest <<<"${figures[$name]}")"
    if [[ -n "${baseline[$name]:-}" ]]; then
      printf '   %-18s %s' "$(ratio "$1" "$name" "${baseline[$name]}")" "$(ratio "$1" "$name" "${plain_baseline[$name]}")"
    fi
    printf '\n'
  done
}

echo "Start to first drawn frame, ms: $runs runs each in turns; Xvfb and openbox ($(bench_versions))"
table times
echo
echo "The same less the program's own waits before that frame (median of them: Gorvane $(median <<<"${slept[gorvane]}") ms,"
echo "Tilvex $(median <<<"${slept[tilvex]}") ms, the SDL windows $(median <<<"${slept[sdl640]}") ms)"
table own
