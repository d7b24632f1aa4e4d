#!/usr/bin/env bash
# The kit under Xvfb: pictures drawn with black transparent, a Japanese text, the log, Esc to leave.
source "$E2E_LIB"
probe=${1:?kit_probe}

e2e_start_display
folder="$E2E_WORK/run"
rm -rf "$folder"
mkdir -p "$folder/image"
convert -size 200x200 xc:'#0000ff' "$folder/image/blue.png"
convert -size 64x64 xc:black -fill '#ff0000' -draw 'rectangle 16,16 47,47' "$folder/image/probe.png"

e2e_start kit_probe "$folder" "$probe"
pid=$E2E_LAST_PID
window=$(e2e_wait_window "キット検査")
read -r w h < <(e2e_window_size "$window")
[[ "$w" == 640 && "$h" == 480 ]] || e2e_fail "client area is ${w}x${h}, not 640x480"
shot=$(e2e_capture_when "$window" shown 60 60 0000FF)

e2e_expect_pixel "$shot" 10 10 000000            # cleared to black
e2e_expect_pixel "$shot" 60 60 0000FF            # the blue picture
e2e_expect_pixel "$shot" 105 105 0000FF          # black of the probe is not drawn
e2e_expect_pixel "$shot" 130 130 FF0000          # its red square is
e2e_expect_pixel "$shot" 260 260 000000          # nothing past the pictures
# The text: white pixels in its box, none just left of it.
lit=$(convert "$shot" -crop 200x18+300+200 +repage -colorspace gray -threshold 50% -format "%[fx:mean]" info:)
awk -v lit="$lit" 'BEGIN { exit !(lit > 0.05 && lit < 0.6) }' || e2e_fail "text box lit $lit"
left=$(convert "$shot" -crop 40x18+258+200 +repage -colorspace gray -threshold 50% -format "%[fx:mean]" info:)
awk -v lit="$left" 'BEGIN { exit !(lit == 0) }' || e2e_fail "pixels left of the text: $left"

grep -q "video driver: x11" "$folder/Log.txt" || e2e_fail "log: $(cat "$folder/Log.txt")"
grep -q "font: .*IPAGothic" "$folder/Log.txt" || e2e_fail "log: $(cat "$folder/Log.txt")"

e2e_key "$window" Escape
e2e_wait_exit "$pid" 10
[[ "$E2E_EXIT_CODE" == 0 ]] || e2e_fail "exit code $E2E_EXIT_CODE"
grep -q "shut-down" "$folder/Log.txt" || e2e_fail "no shut-down in the log"
e2e_log "ok"
