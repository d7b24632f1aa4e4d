# The Win32 layer on the real host under Xvfb: a window made through RegisterClassExA and
# CreateWindowExA ticks 50 times a second, receives keys, shows what is copied to its context, is found
# by a second process, and ends with WM_DESTROY and WM_QUIT when its close box is used.
#   win32_window.sh WIN32_PROBE
source "$E2E_LIB"
probe=${1:?usage: win32_window.sh WIN32_PROBE}
out="$E2E_WORK/probe.out"

e2e_start_display
"$probe" find && e2e_fail "a probe window was found before any ran"
e2e_start probe "$E2E_WORK" "$probe" run
pid=$E2E_LAST_PID
window=$(e2e_wait_window "Win32 probe")
e2e_wait_for_text "$out" "client 720x480"
[[ "$(e2e_window_size "$window")" == "720 480" ]] || e2e_fail "client area is $(e2e_window_size "$window")"

# Ticks over several whole seconds: 50 a second, never a burst. A tick late by a whole period is
# dropped, as on Windows, so a machine busy with other work loses some: the test looks, over up to 14
# seconds, for four seconds in a row that hold 200 +- 8 ticks.
steady=0
counts=()
for second in $(seq 2 14); do
  e2e_wait_for_text "$out" "second $second ticks" 5
  ticks=$(sed -n "s/^second $second ticks \([0-9]*\)$/\1/p" "$out")
  e2e_log "second $second: $ticks ticks"
  ((ticks <= 52)) || e2e_fail "second $second had $ticks ticks"
  counts+=("$ticks")
  n=${#counts[@]}
  if ((n >= 4)); then
    total=$((counts[n - 1] + counts[n - 2] + counts[n - 3] + counts[n - 4]))
    if ((total >= 4 * 48 && total <= 4 * 52)); then
      steady=1
      break
    fi
  fi
done
((steady)) || e2e_fail "no four seconds in a row held 50 +- 2 ticks a second: ${counts[*]}"

e2e_key "$window" z Up
e2e_wait_for_text "$out" "key vk 90 repeat 0"
e2e_wait_for_text "$out" "key vk 38 repeat 0"

# What each tick copies to the window context is on the screen.
shot=$(e2e_capture "$window" frame)
e2e_expect_pixel "$shot" 10 10 FFFFFF
e2e_expect_pixel "$shot" 719 39 FFFFFF
e2e_expect_pixel "$shot" 10 40 000000
e2e_expect_pixel "$shot" 719 479 000000

# A second process finds the running window.
"$probe" find || e2e_fail "the second process did not find the window"

e2e_close "$window"
e2e_wait_exit "$pid" 10
[[ $E2E_EXIT_CODE -eq 0 ]] || e2e_fail "probe exited with $E2E_EXIT_CODE: $(cat "$E2E_WORK/probe.err")"
[[ "$(tail -n 2 "$out" | tr '\n' ' ')" == "destroy quit 0 " ]] || e2e_fail "the probe ended with: $(tail -n 3 "$out")"
"$probe" find && e2e_fail "the window was still found after its program ended"
e2e_log "ok"
