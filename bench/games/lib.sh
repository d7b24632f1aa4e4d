# shellcheck shell=bash
# Shared by the scripts of bench/games: a private Xvfb display under openbox, copies of the games in a
# scratch folder, and the CPU, wake-up and memory figures of running processes read from /proc.
# Source it from a bash script run in a build folder (build/ci, or a release build configured with
# -DGAMES_BENCH=ON); BENCH_BUILD names another one. Builds on the end-to-end tests' shell library.

bench_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/bench-games.XXXXXX")
# shellcheck source=../../tests/e2e/lib/e2e.sh
source "$bench_here/../../tests/e2e/lib/e2e.sh"
# What the script started is asked to end first, so that only a program that hangs is reported as left over.
bench_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${E2E_PIDS[@]}"; do
    for _ in $(seq 20); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
  done
  e2e_cleanup
  rm -rf "$E2E_WORK"
}
trap bench_cleanup EXIT

BENCH_BUILD=$(cd "${BENCH_BUILD:-$PWD}" && pwd)
BENCH_SECONDS=${BENCH_SECONDS:-2} # length of one measurement
BENCH_SETTLE=${BENCH_SETTLE:-0.5} # pause after a change of state, before measuring
bench_first_frame=$BENCH_BUILD/bench/games/first_frame
bench_sdl_window=$BENCH_BUILD/bench/games/sdl_window
for tool in "$bench_first_frame" "$bench_sdl_window"; do
  [[ -x "$tool" ]] || e2e_fail "$tool is missing: run this from a build folder with the benchmarks built"
done

# bench_copy_game gorvane|tilvex: copies the program and its pictures to a folder of its own (the battle
# game writes its log beside itself) and prints that folder.
bench_copy_game() {
  local name=$1 program pictures
  case "$name" in
    gorvane) program=Gorvane pictures=image ;;
    tilvex) program=Tilvex pictures=Images ;;
    *) e2e_fail "no game $name" ;;
  esac
  [[ -x "$BENCH_BUILD/$name/$program" ]] || e2e_fail "$BENCH_BUILD/$name/$program is not built"
  mkdir -p "$E2E_WORK/$name"
  cp "$BENCH_BUILD/$name/$program" "$E2E_WORK/$name/"
  cp -r "$BENCH_BUILD/$name/$pictures" "$E2E_WORK/$name/"
  echo "$E2E_WORK/$name"
}

# bench_start_desktop: Xvfb and openbox, as a plain desktop: windows framed, stacked, focused and
# minimised by a window manager; a screen wide enough for a game and the minimal program side by side.
bench_start_desktop() {
  e2e_start_display 2560x1440 2>/dev/null
  # A window mapped while openbox is still starting may never be managed (nor shown): wait for the
  # command openbox runs once it has started.
  e2e_start openbox "$E2E_WORK" openbox --sm-disable --startup "touch $E2E_WORK/openbox-ready"
  local tries=0
  until [[ -e "$E2E_WORK/openbox-ready" ]]; do
    ((++tries > 200)) && e2e_fail "openbox did not start"
    sleep 0.05
  done
}

# bench_window_of PID: prints the id of the process's visible window once it has one (20 s at most).
bench_window_of() {
  local tries=0 id
  until id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1) && [[ -n "$id" ]]; do
    ((++tries > 400)) && e2e_fail "process $1 showed no window within 20 s"
    sleep 0.05
  done
  echo "$id"
}

# The versions the figures were taken with, on one line.
bench_versions() {
  dpkg-query -W -f='${Package} ${Version}\n' libsdl2-2.0-0 xvfb openbox 2>/dev/null |
    awk '{ sub(/^[0-9]+:/, "", $2); sub(/[+-].*/, "", $2); printf "%s%s %s", (NR > 1 ? ", " : ""), $1, $2 } END { printf "\n" }'
}

# Nanoseconds on a CPU, all threads of the process together.
bench_cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }

# Times the process's threads went to sleep of their own accord: each is one wake-up later.
bench_wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { printf "%.0f\n", s }'
}

bench_rss_kib() { awk '/^VmRSS/ { print $2 }' /proc/"$1"/status; }

# bench_sample PID...: for each process "cpu_ns wakeups", all on one line, then the clock in ns.
bench_sample() {
  local pid line=""
  for pid in "$@"; do line+="$(bench_cpu_ns "$pid") $(bench_wakeups "$pid") "; done
  echo "$line$(date +%s%N)"
}

# bench_rates SECONDS PID...: samples the processes SECONDS apart and prints, for each, its share of one
# core in percent, its wake-ups per second and its resident memory in MB (1 MB = 2^20 bytes).
bench_rates() {
  local seconds=$1 before after pid rss=""
  shift
  before=$(bench_sample "$@")
  sleep "$seconds"
  after=$(bench_sample "$@")
  for pid in "$@"; do
    e2e_running "$pid" || e2e_fail "process $pid ended during the measurement"
    rss+="$(bench_rss_kib "$pid") "
  done
  awk -v before="$before" -v after="$after" -v rss="$rss" 'BEGIN {
    n = split(before, b, " "); split(after, a, " "); split(rss, r, " ")
    elapsed = (a[n] - b[n]) / 1e9
    for (i = 1; i < n; i += 2) {
      printf "%.2f %.0f %.1f ", (a[i] - b[i]) / 1e9 / elapsed * 100, (a[i + 1] - b[i + 1]) / elapsed, r[(i + 1) / 2] / 1024
    }
    printf "\n"
  }'
}

# bench_wait_for_picture WINDOW NAME PICTURE: waits up to 20 s for the window to show PICTURE (drawn over
# black) with fewer than 3% of its pixels off, as the battle game's screens are whole pictures.
bench_wait_for_picture() {
  local window=$1 name=$2 picture=$3 expected="$E2E_WORK/expected-$2.png" shot count
  local deadline=$((SECONDS + 20))
  convert "png:$picture" -background black -flatten -alpha off "$expected"
  while ((SECONDS < deadline)); do
    shot=$(e2e_capture "$window" "$name")
    count=$(compare -metric AE -fuzz 8% "$shot" "$expected" null: 2>&1 || true)
    count=${count%% *}
    ((${count%.*} * 100 < 3 * $(identify -format '%w*%h' "$shot"))) && return 0
    sleep 0.2
  done
  e2e_fail "the $name screen does not show $(basename "$picture")"
}

# bench_start_yardsticks WIDTH HEIGHT: the minimal SDL program idle twice over beside the game, its
# window surface plain (no GL) at the top-left corner and left to SDL (GL) below it. Sets
# bench_yardstick_pids and bench_yardstick_windows.
bench_start_yardsticks() {
  local mode y=0
  bench_yardstick_pids=()
  bench_yardstick_windows=()
  for mode in plain default; do
    e2e_start "sdl-$mode" "$E2E_WORK" "$bench_sdl_window" "$1" "$2" "$mode" 0 "$y"
    bench_yardstick_pids+=("$E2E_LAST_PID")
    bench_yardstick_windows+=("$(bench_window_of "$E2E_LAST_PID")")
    y=$(($2 + 100))
  done
}

# bench_start_screens gorvane|tilvex: the desktop, the two minimal programs of the game's window size and
# a copy of the game, for a table of its screens. Sets bench_game (its folder), bench_pid and bench_window.
bench_start_screens() {
  local program width
  case "$1" in
    gorvane) program=Gorvane width=640 ;;
    tilvex) program=Tilvex width=720 ;;
    *) e2e_fail "no game $1" ;;
  esac
  bench_game=$(bench_copy_game "$1")
  bench_start_desktop
  bench_start_yardsticks "$width" 480
  e2e_start "$1" "$bench_game" "./$program"
  bench_pid=$E2E_LAST_PID
  bench_window=$(bench_window_of "$bench_pid")
}

bench_table_header() {
  echo "$1: share of one core, wake-ups a second and resident memory, ${BENCH_SECONDS} s a row, beside the"
  echo "minimal SDL program idle in a window of the same size, without GL and with SDL's default (GL)."
  echo "Xvfb and openbox ($(bench_versions)); Xvfb %: the X server's share of a core."
  printf '%-19s | %-24s | %-24s | %-24s |\n' "" "$2" "SDL window, no GL" "SDL window"
  printf '%-8s %-10s |' screen state
  printf ' %7s %8s %7s |' "CPU %" "wakeup/s" "RSS MB" "CPU %" "wakeup/s" "RSS MB" "CPU %" "wakeup/s" "RSS MB"
  printf ' %6s\n' "Xvfb %"
}

# bench_row SCREEN STATE GAME_PID: one line of the table.
bench_row() {
  local measured figures
  measured=$(bench_rates "$BENCH_SECONDS" "$3" "${bench_yardstick_pids[@]}" "$E2E_XVFB_PID")
  read -r -a figures <<<"$measured"
  printf '%-8s %-10s |' "$1" "$2"
  printf ' %7s %8s %7s |' "${figures[@]:0:9}"
  printf ' %6s\n' "${figures[9]}"
}

# bench_states SCREEN GAME_WINDOW GAME_PID: three rows for one screen of the game: in front with the
# keyboard focus, all windows minimised, all covered by a window as large as the screen that has the focus. Leaves the game in
# front with the focus.
bench_states() {
  local screen=$1 game_window=$2 game_pid=$3 window width height cover cover_pid
  xdotool windowactivate --sync "$game_window" 2>/dev/null
  sleep "$BENCH_SETTLE"
  bench_row "$screen" shown "$game_pid"

  for window in "$game_window" "${bench_yardstick_windows[@]}"; do xdotool windowminimize --sync "$window" 2>/dev/null; done
  sleep "$BENCH_SETTLE"
  bench_row "$screen" minimised "$game_pid"

  for window in "${bench_yardstick_windows[@]}" "$game_window"; do xdotool windowactivate --sync "$window" 2>/dev/null; done
  read -r width height < <(xdpyinfo | awk '/dimensions:/ { sub(/x/, " ", $2); print $2 }')
  e2e_start cover "$E2E_WORK" "$bench_sdl_window" "$width" "$height" plain 0 0
  cover_pid=$E2E_LAST_PID
  cover=$(bench_window_of "$cover_pid")
  xdotool windowactivate --sync "$cover" 2>/dev/null
  sleep "$BENCH_SETTLE"
  bench_row "$screen" covered "$game_pid"
  kill "$cover_pid"
  wait "$cover_pid" 2>/dev/null || true
  xdotool windowactivate --sync "$game_window" 2>/dev/null
}
