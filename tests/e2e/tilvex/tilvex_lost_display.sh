# Tilvex when its X server goes away: on the title, during play and with the warning box open, the
# program ends within a second, with a status other than 0 and one line on standard error. Several rounds.
#   tilvex_lost_display.sh RUN_DIR
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/tilvex_lib.sh"
run_dir=${1:?usage: tilvex_lost_display.sh RUN_DIR}
# The sanitizers' exit-time reports never run here: the program leaves at once, on purpose.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

copy_games "$run_dir"

for round in 1 2; do
  for state in title play box; do
    name=$state-$round
    e2e_start_display
    if [[ $state == box ]]; then
      e2e_start "$name" "$bare" ./Tilvex
      pid=$E2E_LAST_PID
      e2e_wait_window "エラー" >/dev/null
    else
      e2e_start "$name" "$game" ./Tilvex
      pid=$E2E_LAST_PID
      window=$(e2e_wait_window Tilvex)
      e2e_capture_when "$window" "$name" 10 10 "$(e2e_pixel "$game/Images/title.bmp" 10 10)" >/dev/null
      if [[ $state == play ]]; then
        e2e_key "$window" space space
        wait_for_play "$window" "$name"
      fi
    fi
    e2e_kill_display
    e2e_expect_lost_display "$name" "$pid"
  done
done
e2e_log "passed"
