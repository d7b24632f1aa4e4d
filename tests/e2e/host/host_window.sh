# The real host under Xvfb: the window opens with its title, shows the frame it was given, receives
# keys pressed with xdotool and reports the close request.
#   host_window.sh HOST_PROBE
source "$E2E_LIB"
probe=${1:?usage: host_window.sh HOST_PROBE}
title="Host probe テスト"

e2e_start_display
e2e_start probe "$E2E_WORK" "$probe" "$title"
pid=$E2E_LAST_PID
window=$(e2e_wait_window "$title")
[[ "$(e2e_window_title "$window")" == "$title" ]] || e2e_fail "title is '$(e2e_window_title "$window")'"
[[ "$(e2e_window_size "$window")" == "320 240" ]] || e2e_fail "client area is $(e2e_window_size "$window")"
e2e_wait_for_text "$E2E_WORK/probe.out" "window 320x240 driver x11"

# The 16-bit frame: a green band over a red left half and a blue right half, corners included.
sleep 0.3
shot=$(e2e_capture "$window" frame565)
e2e_expect_pixel "$shot" 0 0 00FF00
e2e_expect_pixel "$shot" 319 39 00FF00
e2e_expect_pixel "$shot" 0 40 FF0000
e2e_expect_pixel "$shot" 159 239 FF0000
e2e_expect_pixel "$shot" 160 40 0000FF
e2e_expect_pixel "$shot" 319 239 0000FF

# Keys reach the window with their DirectInput and virtual-key codes.
e2e_key "$window" z Up
e2e_wait_for_text "$E2E_WORK/probe.out" "key down dik 44 vk 90 repeat 0 window 1"
e2e_wait_for_text "$E2E_WORK/probe.out" "key up dik 44 vk 90 repeat 0 window 1"
e2e_wait_for_text "$E2E_WORK/probe.out" "key down dik 200 vk 38 repeat 0 window 1"

# After a key the probe shows its 32-bit frame: white with a black square in the middle.
sleep 0.3
shot=$(e2e_capture "$window" frame32)
e2e_expect_pixel "$shot" 10 10 FFFFFF
e2e_expect_pixel "$shot" 139 120 FFFFFF
e2e_expect_pixel "$shot" 140 100 000000
e2e_expect_pixel "$shot" 179 139 000000
e2e_expect_pixel "$shot" 180 139 FFFFFF

# A held key repeats, and the repeats are marked.
e2e_key_down "$window" x
sleep 1
e2e_key_up "$window" x
e2e_wait_for_text "$E2E_WORK/probe.out" "key down dik 45 vk 88 repeat 1 window 1"

# The close button's request reaches the program, which then ends on its own.
e2e_close "$window"
e2e_wait_exit "$pid" 10
[[ $E2E_EXIT_CODE -eq 0 ]] || e2e_fail "probe exited with $E2E_EXIT_CODE: $(cat "$E2E_WORK/probe.err")"
grep -q "close requested window 1" "$E2E_WORK/probe.out" || e2e_fail "no close request reported"
frames=$(sed -n 's/.*frames \([0-9]*\).*/\1/p' "$E2E_WORK/probe.out")
e2e_log "probe presented $frames frames"
