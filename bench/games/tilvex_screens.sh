#!/usr/bin/env bash
# bench/games/tilvex_screens.sh: Tilvex's share of a core, wake-ups and resident memory on its title and
# in a one-player game, each in front, minimised and covered, beside the minimal SDL program idle in a
# window of the same size, under Xvfb and openbox. Run it in a build folder; prints one table.
# BENCH_SECONDS sets the length of each measurement (default 2).
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

bench_start_screens tilvex
game=$bench_game pid=$bench_pid window=$bench_window

# expect_picture NAME PICTURE X Y: the window shows the bitmap's pixel at (X, Y).
expect_picture() {
  local shot
  shot=$(e2e_capture_when "$window" "$1" "$3" "$4" "$(e2e_pixel "$game/Images/$2" "$3" "$4")")
  [[ -n "$shot" ]]
}

bench_table_header "Tilvex on its screens" Tilvex
expect_picture title title.bmp 360 100
bench_states title "$window" "$pid"
# Space picks the one-player game on the title, Space again leaves the explanation page, and play starts
# after the 1.8 s countdown.
e2e_key "$window" space
expect_picture explanation explanation.bmp 360 240
e2e_key "$window" space
expect_picture play background_.bmp 10 10
sleep 2
bench_states play "$window" "$pid"
