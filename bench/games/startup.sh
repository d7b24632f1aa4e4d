#!/usr/bin/env bash
# bench/games/startup.sh [RUNS]: time from start to the first drawn frame of Gorvane and Tilvex, each
# beside the minimal SDL program (bench/games/sdl_window) with a window of the same size, RUNS times each
# (default 7) in turns, under Xvfb and openbox. Run it in a build folder. Prints one table: the median,
# fastest and slowest time of each, and each game's time over that of the minimal program of its size:
# the ratio of the medians, and in brackets the range of the ratios of runs made one after the other.
# The minimal program runs twice over: with SDL's default window surface (backed by a GL texture where
# SDL finds GL) and with a plain one (no GL context).
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

runs=${1:-7}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || e2e_fail "usage: startup.sh [RUNS]"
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

# first_frame_of NAME: milliseconds to the first frame of one start.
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

declare -A times=()
for ((run = 0; run < runs; ++run)); do
  for name in "${names[@]}"; do
    ms=$(first_frame_of "$name") || e2e_fail "${label[$name]} showed no frame"
    times[$name]+="$ms "
  done
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
lowest() { tr ' ' '\n' | grep . | sort -g | head -n 1; }
highest() { tr ' ' '\n' | grep . | sort -g | tail -n 1; }

# ratio NAME BASE: the ratio of the medians, then the range of the run-by-run ratios in brackets.
ratio() {
  awk -v a="${times[$1]}" -v b="${times[$2]}" -v m="$(median <<<"${times[$1]}")" -v bm="$(median <<<"${times[$2]}")" '
    BEGIN {
      n = split(a, x, " "); split(b, y, " "); lo = 1e9; hi = 0
      for (i = 1; i <= n; ++i) { r = x[i] / y[i]; if (r < lo) lo = r; if (r > hi) hi = r }
      printf "%.2f (%.2f-%.2f)", m / bm, lo, hi
    }'
}

echo "Start to first drawn frame, ms: $runs runs each in turns; Xvfb and openbox ($(bench_versions))"
printf '%-26s %7s %7s %7s   %-18s %s\n' program median fastest slowest "x SDL window" "x no-GL window"
for name in "${names[@]}"; do
  printf '%-26s %7.1f %7.1f %7.1f' "${label[$name]}" "$(median <<<"${times[$name]}")" \
    "$(lowest <<<"${times[$name]}")" "$(highest <<<"${times[$name]}")"
  if [[ -n "${baseline[$name]:-}" ]]; then
    printf '   %-18s %s' "$(ratio "$name" "${baseline[$name]}")" "$(ratio "$name" "${plain_baseline[$name]}")"
  fi
  printf '\n'
done
