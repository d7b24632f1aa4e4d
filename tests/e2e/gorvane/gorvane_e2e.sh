#!/usr/bin/env bash
# gorvane_e2e.sh RUN_DIR: a copy of the program and its pictures, played under Xvfb as a user would:
# the window, the log, a second copy, Z from the title through the hub to the first battle's encounter,
# Esc; then a second run ended by the window's close box, and runs whose display goes away.
source "$E2E_LIB"
run_dir=$1
# Sanitizer builds: the display libraries SDL loads and unloads leave allocations that leak checking
# cannot even name; our own leaks are checked by the unit tests on the headless host.
export ASAN_OPTIONS=detect_leaks=0
# A session of its own, so that the single-instance lock sees only this test's copies.
export XDG_RUNTIME_DIR="$E2E_WORK/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

game="$E2E_WORK/game"
rm -rf "$game"
mkdir -p "$game"
cp "$run_dir/Gorvane" "$game/"
cp -r "$run_dir/image" "$game/"

e2e_start_display 1024x768

# Thousandths of the screenshot's pixels that differ from a picture drawn on black.
differs_from() {
  local expected="$E2E_WORK/expected.png" count
  convert "png:$2" -background black -flatten -alpha off "$expected"
  count=$(compare -metric AE -fuzz 8% "$1" "$expected" null: 2>&1 || true)
  count=${count%% *}
  echo $((${count%.*} * 1000 / (640 * 480)))
}

# wait_for_screen WINDOW NAME PICTURE: captures NAME until it shows PICTURE (slow builds take a while).
wait_for_screen() {
  local deadline=$((SECONDS + 20)) shot
  while ((SECONDS < deadline)); do
    shot=$(e2e_capture "$1" "$2")
    [[ $(differs_from "$shot" "$3") -lt 30 ]] && return 0
    sleep 0.2
  done
  e2e_fail "the $2 screen does not show $(basename "$3")"
}

# press_until WINDOW KEY NAME PICTURE: holds KEY until the next screen shows, then lets it go. A held
# key is one press, so the next screen waits for a fresh one.
press_until() {
  e2e_key_down "$1" "$2"
  wait_for_screen "$1" "$3" "$4"
  e2e_key_up "$1" "$2"
}

rm -f "$game/Log.txt"
e2e_start first "$game" ./Gorvane
first=$E2E_LAST_PID
window=$(e2e_wait_window Gorvane)
[[ "$(e2e_window_size "$window")" == "640 480" ]] || e2e_fail "window is $(e2e_window_size "$window"), not 640 480"
[[ -s "$game/Log.txt" ]] || e2e_fail "no Log.txt written"

# A second copy ends at start-up with -1 and leaves the first alone.
e2e_start second "$game" ./Gorvane
e2e_wait_exit "$E2E_LAST_PID" 10
[[ $E2E_EXIT_CODE == 255 ]] || e2e_fail "the second copy ended with $E2E_EXIT_CODE, not 255"
e2e_running "$first" || e2e_fail "the first copy did not survive the second"

wait_for_screen "$window" title "$game/image/opening.btr"
press_until "$window" z hub "$game/image/interval_b.btr"
press_until "$window" z encounter "$game/image/battle_back.btr"
# The comparison tells screens apart (a broken one would call every screen a match).
[[ $(differs_from "$E2E_WORK/encounter.png" "$game/image/interval_b.btr") -gt 100 ]] ||
  e2e_fail "the encounter looks like the hub"

e2e_key_down "$window" Escape
e2e_wait_exit "$first" 10
[[ $E2E_EXIT_CODE == 0 ]] || e2e_fail "Esc ended the program with $E2E_EXIT_CODE"
xdotool keyup Escape

# The close box ends it with 0 as well.
e2e_start closed "$game" ./Gorvane
window=$(e2e_wait_window Gorvane)
sleep 0.5
e2e_running "$E2E_LAST_PID" || e2e_fail "the program ended before its window was closed"
e2e_close "$window"
e2e_wait_exit "$E2E_LAST_PID" 10
[[ $E2E_EXIT_CODE == 0 ]] || e2e_fail "closing the window ended the program with $E2E_EXIT_CODE"

# The X server goes away under the title, the hub and a battle: each time the program ends within a
# second, with a status other than 0 and one line on standard error.
for round in 1 2; do
  for state in title hub battle; do
    name=lost-$state-$round
    e2e_start_display 1024x768
    e2e_start "$name" "$game" ./Gorvane
    pid=$E2E_LAST_PID
    window=$(e2e_wait_window Gorvane)
    wait_for_screen "$window" "$name" "$game/image/opening.btr"
    if [[ $state != title ]]; then press_until "$window" z "$name" "$game/image/interval_b.btr"; fi
    if [[ $state == battle ]]; then press_until "$window" z "$name" "$game/image/battle_back.btr"; fi
    e2e_kill_display
    e2e_expect_lost_display "$name" "$pid"
  done
done
echo "gorvane e2e passed"
