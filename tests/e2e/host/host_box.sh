# The host's message box under Xvfb: found by its title, drawn exactly as the host's own renderer draws
# it, centred on its owner (or on the screen), modal, and closed by Enter, Space, Esc, the close button or
# a click on OK, but not by other keys.
#   host_box.sh BOX_PROBE
source "$E2E_LIB"
probe=${1:?usage: host_box.sh BOX_PROBE}
text="bmpのロードに失敗しました。"

e2e_start_display 1280x1024
read -r _ size _ button_x button_y button_w button_h < <("$probe" render "$text" warning "$E2E_WORK/expected.ppm")
convert "$E2E_WORK/expected.ppm" "$E2E_WORK/expected.png"
box_w=${size%x*}
box_h=${size#*x}

# show_box NAME [owner] [twice]: the probe showing the box; leaves the probe's id in pid and the box's in box.
show_box() {
  e2e_start "$1" "$E2E_WORK" "$probe" show "エラー" "$text" warning "${@:2}"
  pid=$E2E_LAST_PID
  box=$(e2e_wait_window "エラー")
  e2e_wait_for_text "$E2E_WORK/$1.out" "box shown"
}

# expect_closed NAME: the probe got past the box and ended well.
expect_closed() {
  e2e_wait_for_text "$E2E_WORK/$1.out" "box returned" 5
  e2e_wait_exit "$pid" 5
  [[ $E2E_EXIT_CODE -eq 0 ]] || e2e_fail "$1: the probe ended with $E2E_EXIT_CODE: $(cat "$E2E_WORK/$1.err")"
  [[ ! -s "$E2E_WORK/$1.err" ]] || e2e_fail "$1: the box also went to standard error: $(cat "$E2E_WORK/$1.err")"
}

# expect_drawn NAME: the box shows exactly the host's own picture of it.
expect_drawn() {
  local shot differing
  shot=$(e2e_capture "$box" "$1")
  [[ "$(e2e_window_size "$box")" == "$box_w $box_h" ]] || e2e_fail "$1: the box is $(e2e_window_size "$box")"
  differing=$(compare -metric AE "$shot" "$E2E_WORK/expected.png" null: 2>&1 || true)
  [[ "$differing" == 0 ]] || e2e_fail "$1: $differing pixels differ from the box as the host draws it"
}

# Over its owner: centred on it (no window manager runs, so windows are exactly where they are put).
show_box owned owner twice
expect_centred_on_owner() {
  xdotool getwindowgeometry "$box" | grep -q "Position: $((100 + (400 - box_w) / 2)),$((100 + (300 - box_h) / 2))" ||
    e2e_fail "$1: the box is not centred on its owner: $(xdotool getwindowgeometry "$box")"
}
expect_centred_on_owner owned
expect_drawn owned
# Other keys leave it open, and the program waits for it.
e2e_key "$box" z Tab Left
sleep 0.3
e2e_running "$pid" || e2e_fail "the box closed on a key that does not close it"
grep -q "box returned" "$E2E_WORK/owned.out" && e2e_fail "the box returned while it was still open"
e2e_key "$box" Return
# The same box again, as the first one left it: found, placed and drawn the same, and closed by Esc.
e2e_wait_for_text "$E2E_WORK/owned.out" "box returned"
for _ in $(seq 50); do (($(grep -c "box shown" "$E2E_WORK/owned.out") == 2)) && break; sleep 0.1; done
box=$(e2e_wait_window "エラー")
expect_centred_on_owner again
expect_drawn again
e2e_key "$box" Escape
expect_closed owned
(($(grep -c "box returned" "$E2E_WORK/owned.out") == 2)) || e2e_fail "the second box did not return"

# Without an owner: centred on the screen; each way of closing it.
for way in space Escape close click; do
  show_box "$way"
  xdotool getwindowgeometry "$box" | grep -q "Position: $(((1280 - box_w) / 2)),$(((1024 - box_h) / 2))" ||
    e2e_fail "$way: the box is not centred on the screen: $(xdotool getwindowgeometry "$box")"
  expect_drawn "$way"
  case $way in
    close) e2e_close "$box" ;;
    space)
      # The box takes the keyboard itself, though no window manager runs to hand it over.
      for _ in $(seq 50); do [[ "$(xdotool getwindowfocus)" == "$box" ]] && break; sleep 0.1; done
      [[ "$(xdotool getwindowfocus)" == "$box" ]] || e2e_fail "the box does not have the keyboard"
      xdotool key space
      ;;
    click)
      # A press that leaves the button before it is let go does nothing; a click on it closes the box.
      xdotool mousemove --window "$box" $((button_x + 10)) $((button_y + 10)) mousedown 1
      xdotool mousemove --window "$box" 5 5 mouseup 1
      sleep 0.3
      e2e_running "$pid" || e2e_fail "a press dragged off the button closed the box"
      xdotool mousemove --window "$box" $((button_x + button_w / 2)) $((button_y + button_h / 2)) click 1
      ;;
    *) e2e_key "$box" "$way" ;;
  esac
  expect_closed "$way"
done
e2e_log "passed"
