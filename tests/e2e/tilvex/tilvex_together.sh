# Two copies of Tilvex started at the same instant, 20 times over: each time exactly one copy runs and
# the other ends at once with 0 and no window. Every fourth pair starts the second copy 50 ms after the
# first, while the first is still on its way to its window.
#   tilvex_together.sh RUN_DIR
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/tilvex_lib.sh"
run_dir=${1:?usage: tilvex_together.sh RUN_DIR}

copy_games "$run_dir"

tilvex_windows() {
  local id count=0
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
    [[ "$(xdotool getwindowname "$id" 2>/dev/null || true)" == Tilvex ]] && count=$((count + 1))
  done
  echo "$count"
}

e2e_start_display
for trial in $(seq 20); do
  e2e_start "first-$trial" "$game" ./Tilvex
  first=$E2E_LAST_PID
  ((trial % 4 == 0)) && sleep 0.05
  e2e_start "second-$trial" "$game" ./Tilvex
  second=$E2E_LAST_PID

  deadline=$((SECONDS + 10))
  while e2e_running "$first" && e2e_running "$second"; do
    ((SECONDS < deadline)) || e2e_fail "trial $trial: both copies still run after 10 s"
    sleep 0.02
  done
  if e2e_running "$first"; then
    runner=$first ended=$second
  else
    runner=$second ended=$first
  fi
  e2e_wait_exit "$ended" 5
  ((E2E_EXIT_CODE == 0)) || e2e_fail "trial $trial: the copy that ended exited with $E2E_EXIT_CODE"
  window=$(e2e_wait_window Tilvex)
  e2e_running "$runner" || e2e_fail "trial $trial: no copy runs"
  count=$(tilvex_windows)
  ((count == 1)) || e2e_fail "trial $trial: $count windows titled Tilvex"
  e2e_close "$window"
  e2e_wait_exit "$runner" 10
  ((E2E_EXIT_CODE == 0)) || e2e_fail "trial $trial: the running copy exited with $E2E_EXIT_CODE"
done
e2e_log "passed: 20 of 20 trials ran exactly one copy"
