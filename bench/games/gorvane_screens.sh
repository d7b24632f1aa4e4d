#!/usr/bin/env bash
# bench/games/gorvane_screens.sh: Gorvane's share of a core, wake-ups and resident memory on its title,
# hub and first battle screen, each in front, minimised and covered, beside the minimal SDL program idle
# in a window of the same size, under Xvfb and openbox. Run it in a build folder; prints one table.
# BENCH_SECONDS sets the length of each measurement (default 2).
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

bench_start_screens gorvane
game=$bench_game pid=$bench_pid window=$bench_window

# next_screen NAME PICTURE: Z held until the next screen shows (the title reads the keyboard only five
# times a second), then let go.
next_screen() {
  e2e_key_down "$window" z
  bench_wait_for_picture "$window" "$1" "$2"
  e2e_key_up "$window" z
  sleep 0.1
}

bench_table_header "Gorvane on its screens" Gorvane
bench_wait_for_picture "$window" title "$game/image/opening.btr"
bench_states title "$window" "$pid"
next_screen hub "$game/image/interval_b.btr"
bench_states hub "$window" "$pid"
next_screen battle "$game/image/battle_back.btr"
bench_states battle "$window" "$pid"
