# Tilvex as a player meets it, under Xvfb: the window, a second copy, a one-player game to the game-over
# picture, a two-player game with both sets of keys, and starts without the pictures folder.
#   tilvex_e2e.sh RUN_DIR FAST_CLOCK_LIBRARY BOX_PROBE
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/tilvex_lib.sh"
run_dir=${1:?usage: tilvex_e2e.sh RUN_DIR FAST_CLOCK_LIBRARY BOX_PROBE}
fast_clock=${2:?usage: tilvex_e2e.sh RUN_DIR FAST_CLOCK_LIBRARY BOX_PROBE}
box_probe=${3:?usage: tilvex_e2e.sh RUN_DIR FAST_CLOCK_LIBRARY BOX_PROBE}

copy_games "$run_dir"
images=$game/Images

# A preloaded library must come before the sanitizer runtime in a sanitizer build.
asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

picture_pixel() { e2e_pixel "$images/$1" "$2" "$3"; }

# expect_picture SHOT PICTURE X Y [PX PY]: the shot at (X, Y) shows the picture's pixel (PX, PY).
expect_picture() {
  local shot=$1 picture=$2 x=$3 y=$4
  e2e_expect_pixel "$shot" "$x" "$y" "$(picture_pixel "$picture" "${5:-$x}" "${6:-$y}")"
}

expect_cursor() {
  local found=$1 column=$2 y=$3 what=$4
  [[ -n "$found" ]] || e2e_fail "$what: no cursor drawn"
  read -r got_column got_y <<<"$found"
  [[ "$got_column" == "$column" ]] || e2e_fail "$what: cursor in column $got_column, expected $column"
  # The board rises a pixel every 0.4 s between two shots.
  ((got_y >= y - 8 && got_y <= y)) || e2e_fail "$what: cursor top at y $got_y, expected $y"
}

# Two cells under a cursor at (X, Y): points in the upper left of each block.
cells_under() { echo "$(e2e_pixel "$1" $(($2 + 10)) $(($3 + 10))) $(e2e_pixel "$1" $(($2 + 42)) $(($3 + 10)))"; }

# try_swap WINDOW X SWAP_KEY MOVE_KEY NAME: swaps under a board's cursor; where the two cells show the same
# colour, or a clearing cell refuses the swap, the cursor moves on and tries again.
try_swap() {
  local window=$1 base=$2 swap_key=$3 move_key=$4 name=$5 try
  for try in 1 2 3 4; do
    local shot found column y before after
    shot=$(e2e_capture "$window" "$name-before-$try")
    found=$(find_cursor "$shot" "$base")
    [[ -n "$found" ]] || e2e_fail "$name: no cursor"
    read -r column y <<<"$found"
    before=$(cells_under "$shot" $((base + 32 * column)) "$y")
    e2e_key "$window" "$swap_key"
    shot=$(e2e_capture "$window" "$name-after-$try")
    after=$(cells_under "$shot" $((base + 32 * column)) "$y")
    read -r left right <<<"$before"
    read -r new_left new_right <<<"$after"
    if [[ "$left" != "$right" ]]; then
      if [[ "$new_left" == "$right" && "$new_right" == "$left" ]] || [[ "$new_left $new_right" == *FFFFFF* ]]; then
        e2e_log "$name: swapped $left and $right"
        return 0
      fi
    fi
    e2e_key "$window" "$move_key"
  done
  e2e_fail "$name: no swap seen under the cursor"
}

e2e_start_display

# ---- the window and a second copy
e2e_start first "$game" env LD_PRELOAD="$fast_clock" ASAN_OPTIONS="$asan_options" ./Tilvex
first=$E2E_LAST_PID
window=$(e2e_wait_window Tilvex)
[[ "$(e2e_window_title "$window")" == "Tilvex" ]] || e2e_fail "title is '$(e2e_window_title "$window")'"
[[ "$(e2e_window_size "$window")" == "720 480" ]] || e2e_fail "client area is $(e2e_window_size "$window")"
sleep 0.5
shot=$(e2e_capture "$window" title)
expect_picture "$shot" title.bmp 10 10
expect_picture "$shot" title.bmp 700 470
expect_picture "$shot" title.bmp 360 100

e2e_start second "$game" ./Tilvex
e2e_wait_exit "$E2E_LAST_PID" 10
[[ $E2E_EXIT_CODE -eq 0 ]] || e2e_fail "the second copy exited with $E2E_EXIT_CODE"
e2e_running "$first" || e2e_fail "the first copy ended"
count=0
for id in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
  [[ "$(xdotool getwindowname "$id" 2>/dev/null || true)" == Tilvex ]] && count=$((count + 1))
done
((count == 1)) || e2e_fail "$count windows titled Tilvex"

# ---- one-player game: Space, Space, play with W A S D R until the board tops out
e2e_key "$window" space
sleep 0.3
shot=$(e2e_capture "$window" explanation)
expect_picture "$shot" explanation.bmp 10 10
expect_picture "$shot" explanation.bmp 360 240
e2e_key "$window" space
sleep 0.5
shot=$(e2e_capture "$window" countdown)
expect_picture "$shot" background_.bmp 10 10
expect_picture "$shot" frame_.bmp 10 470 10 39
for row in 0 5 11; do
  expect_picture "$shot" block_GO.bmp $((480 + 32 * 3 + 16)) $((48 + 32 * row + 16)) 16 16
done
[[ -z "$(find_cursor "$shot" 44)" ]] || e2e_fail "a cursor during the countdown"
wait_for_play "$window" one-player-play
shot=$play_shot
[[ -z "$(find_cursor "$shot" 476)" ]] || e2e_fail "a second cursor in the one-player game"
e2e_key "$window" w a s d r d d r s r a a r w r

game_over=
for _ in $(seq 120); do
  shot=$(e2e_capture "$window" one-player-end)
  if [[ "$(e2e_pixel "$shot" 305 170)" == 000000 ]]; then
    game_over=1
    break
  fi
  sleep 0.5
done
[[ -n "$game_over" ]] || e2e_fail "no game-over picture"
for row in 0 4 11; do
  for column in 0 5; do
    expect_picture "$shot" block_GO.bmp $((48 + 32 * column + 16)) $((48 + 32 * row + 16)) 16 16
  done
done
expect_picture "$shot" block_GO.bmp $((480 + 16)) $((48 + 16)) 16 16
e2e_key "$window" space
sleep 0.3
shot=$(e2e_capture "$window" back-to-title)
expect_picture "$shot" title.bmp 10 10
e2e_running "$first" || e2e_fail "the program ended after the game"

# ---- two-player game: S, Space, Space; W A S D R on the left, the arrows and Enter on the right
e2e_key "$window" s space
sleep 0.3
shot=$(e2e_capture "$window" explanation-vs)
expect_picture "$shot" explanationVS.bmp 10 10
expect_picture "$shot" explanationVS.bmp 360 240
e2e_key "$window" space
wait_for_play "$window" two-player-play
shot=$play_shot
p1=$(find_cursor "$shot" 44)
p2=$(find_cursor "$shot" 476)
[[ -n "$p1" && -n "$p2" ]] || e2e_fail "both cursors should show: '$p1' '$p2'"
read -r _ p1_y <<<"$p1"
read -r _ p2_y <<<"$p2"
expect_cursor "$p1" 2 "$p1_y" "board 1"
expect_cursor "$p2" 2 "$p2_y" "board 2"
e2e_key "$window" d Left s Up
shot=$(e2e_capture "$window" two-player-moved)
expect_cursor "$(find_cursor "$shot" 44)" 3 $((p1_y + 32)) "board 1 after D and S"
expect_cursor "$(find_cursor "$shot" 476)" 1 $((p2_y - 32)) "board 2 after Left and Up"
# Down to row 11, which is always full.
e2e_key "$window" s s s s s Down Down Down Down Down Down Down
try_swap "$window" 44 r a board-1
try_swap "$window" 476 Return Right board-2

e2e_key "$window" F1
sleep 0.3
shot=$(e2e_capture "$window" f1-title)
expect_picture "$shot" title.bmp 10 10
e2e_key "$window" Escape
e2e_wait_exit "$first" 10
[[ $E2E_EXIT_CODE -eq 0 ]] || e2e_fail "Esc ended the program with $E2E_EXIT_CODE: $(cat "$E2E_WORK/first.err")"

# ---- no pictures folder: one warning box, drawn as the host draws it; Enter closes it and the game's
# window follows. Several rounds, as the box once showed only now and then.
"$box_probe" render "bmpのロードに失敗しました。" warning "$E2E_WORK/warning-expected.ppm" >/dev/null
convert "$E2E_WORK/warning-expected.ppm" "$E2E_WORK/warning-expected.png"
visible_titled() {
  local id count=0
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
    [[ "$(xdotool getwindowname "$id" 2>/dev/null || true)" == "$1" ]] && count=$((count + 1))
  done
  echo "$count"
}
for round in 1 2 3; do
  e2e_start "bare-$round" "$bare" ./Tilvex
  bare_pid=$E2E_LAST_PID
  box=$(e2e_wait_window "エラー")
  shot=$(e2e_capture "$box" "warning-$round")
  differing=$(compare -metric AE "$shot" "$E2E_WORK/warning-expected.png" null: 2>&1 || true)
  [[ "$differing" == 0 ]] || e2e_fail "round $round: $differing pixels of the box differ from the host's drawing"
  # The window waits behind the box: it is made, but shows only once the box is closed.
  (($(visible_titled Tilvex) == 0)) || e2e_fail "round $round: the game's window shows while the box is open"
  e2e_key "$box" Return
  window=$(e2e_wait_window Tilvex)
  (($(visible_titled "エラー") == 0)) || e2e_fail "round $round: the box is still there"
  e2e_key "$window" space space
  sleep 0.3
  (($(visible_titled "エラー") == 0)) || e2e_fail "round $round: a second warning box"
  e2e_running "$bare_pid" || e2e_fail "round $round: the program without pictures ended"
  [[ ! -s "$E2E_WORK/bare-$round.err" ]] ||
    e2e_fail "round $round: the warning also went to standard error: $(cat "$E2E_WORK/bare-$round.err")"
  e2e_close "$window"
  e2e_wait_exit "$bare_pid" 10
  [[ $E2E_EXIT_CODE -eq 0 ]] || e2e_fail "round $round: closing the window ended the program with $E2E_EXIT_CODE"
done
e2e_log "passed"
