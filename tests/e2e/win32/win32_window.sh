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
# dropped, as on Windows, so a busy machine loses some: four seconds in a row among the first seven
# must hold 200 +- 8.
e2e_wait_for_text "$out" "second 7 ticks" 20
counts=()
for second in 2 3 4 5 6 7; do
  ticks=$(sed -n "s/^second $second ticks \([0-9]*\)$/\1/p" "$out")
  e2e_log "second $second: $ticks ticks"
  ((ticks <= 52)) || e2e_fail "second $second had $ticks ticks"
  counts+=("$ticks")
done
steady=0
for start in 0 1 2; do
  total=$((counts[start] + counts[start + 1] + counts[start + 2] + counts[start + 3]))
  ((total >= 4 * 48 && total <= 4 * 52)) && steady=1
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
