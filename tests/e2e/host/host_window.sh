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
# No window manager runs under Xvfb, so there are no borders and the window stays where it was put.
e2e_wait_for_text "$E2E_WORK/probe.out" "position 40,30 borders 0 0 0 0 desktop 1280x1024"
xdotool getwindowgeometry "$window" | grep -q "Position: 40,30" || e2e_fail "window is not at 40,30"

# The 16-bit frame: a green band over a red left half and a blue right half, corners included.
shot=$(e2e_capture_when "$window" frame565 0 0 00FF00)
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
expect_frame32() {
  local shot
  shot=$(e2e_capture_when "$window" "$1" 10 10 FFFFFF)
  e2e_expect_pixel "$shot" 139 120 FFFFFF
  e2e_expect_pixel "$shot" 140 100 000000
  e2e_expect_pixel "$shot" 179 139 000000
  e2e_expect_pixel "$shot" 180 139 FFFFFF
}
expect_frame32 frame32

# H hides the window and shows it again: its content is gone, and the same frame presented again must
# be drawn anew rather than taken for the one on screen.
e2e_key "$window" h
e2e_wait_for_text "$E2E_WORK/probe.out" "hidden and shown"
expect_frame32 frame32_again

# A frame that differs from the one on screen in some rows only: those rows change, and the rest stays.
e2e_key "$window" b
e2e_wait_for_text "$E2E_WORK/probe.out" "band painted"
shot=$(e2e_capture_when "$window" band 10 70 00FF00)
e2e_expect_pixel "$shot" 319 60 00FF00
e2e_expect_pixel "$shot" 0 79 00FF00
e2e_expect_pixel "$shot" 10 59 FFFFFF
e2e_expect_pixel "$shot" 10 80 FFFFFF
e2e_expect_pixel "$shot" 140 100 000000
e2e_expect_pixel "$shot" 319 239 FFFFFF

# A held key repeats, and the repeats are marked.
e2e_key_down "$window" x
e2e_wait_for_text "$E2E_WORK/probe.out" "key down dik 45 vk 88 repeat 1 window 1"
e2e_key_up "$window" x

# The close button's request reaches the program, which then ends on its own.
e2e_close "$window"
e2e_wait_exit "$pid" 10
[[ $E2E_EXIT_CODE -eq 0 ]] || e2e_fail "probe exited with $E2E_EXIT_CODE: $(cat "$E2E_WORK/probe.err")"
grep -q "close requested window 1" "$E2E_WORK/probe.out" || e2e_fail "no close request reported"
# Presents that wait for the vertical blank are paced: never much above 60 a second.
read -r frames ms < <(sed -n 's/.*frames \([0-9]*\) ms \([0-9]*\).*/\1 \2/p' "$E2E_WORK/probe.out")
e2e_log "probe presented $frames frames in $ms ms"
((frames * 1000 <= ms * 66)) || e2e_fail "$frames frames in $ms ms: presenting is not paced"
