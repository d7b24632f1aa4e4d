# Both games on Wayland: weston nested in Xvfb, the programs on SDL's Wayland driver. Each opens its
# window and takes keys; Tilvex without its pictures shows the warning box, which Enter closes; and each
# ends within a second when the compositor goes away, also with the box open (two rounds), and with 0 on Esc.
# The host's own probe shows its frames there too, paced to the compositor.
#   wayland_e2e.sh GORVANE_RUN_DIR TILVEX_RUN_DIR BOX_PROBE HOST_PROBE
source "$E2E_LIB"
usage="usage: wayland_e2e.sh GORVANE_RUN_DIR TILVEX_RUN_DIR BOX_PROBE HOST_PROBE"
gorvane_run=${1:?$usage}
tilvex_run=${2:?$usage}
box_probe=${3:?$usage}
host_probe=${4:?$usage}
# The sanitizers' exit-time reports never run when a program leaves on a lost display, on purpose.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

gorvane=$E2E_WORK/gorvane
tilvex=$E2E_WORK/tilvex
bare=$E2E_WORK/bare
rm -rf "$gorvane" "$tilvex" "$bare"
mkdir -p "$gorvane" "$tilvex" "$bare"
cp "$gorvane_run/Gorvane" "$gorvane/"
cp -r "$gorvane_run/image" "$gorvane/"
cp "$tilvex_run/Tilvex" "$tilvex/"
cp -r "$tilvex_run/Images" "$tilvex/"
cp "$tilvex_run/Tilvex" "$bare/"
"$box_probe" render "bmpのロードに失敗しました。" warning "$E2E_WORK/box.ppm" >/dev/null
convert -size 720x480 xc:white "$E2E_WORK/white.png"

# press_until KEY HOLD NAME PICTURE [TOLERANCE PERCENT]: presses KEY for HOLD seconds until PICTURE shows in
# the compositor's output. A press that comes before the compositor gave the new window the keyboard is
# lost, so it is tried again (only once nothing came of the one before).
# press_to_end PID KEY HOLD: presses KEY until the program ends (up to five times), leaving its exit code in
# E2E_EXIT_CODE.
press_to_end() {
  local pid=$1 key=$2 hold=$3 try _
  for try in 1 2 3 4 5; do
    e2e_key_down "$E2E_WESTON_WINDOW" "$key"
    sleep "$hold"
    e2e_key_up "$E2E_WESTON_WINDOW" "$key"
    for _ in $(seq 20); do
      if ! e2e_running "$pid"; then
        e2e_wait_exit "$pid" 1
        return 0
      fi
      sleep 0.1
    done
  done
  e2e_fail "$key did not end process $pid"
}

# start_shown NAME FOLDER PROGRAM PICTURE [TOLERANCE PERCENT]: a fresh compositor and the program started in
# it, until PICTURE shows there; sets pid.
start_shown() {
  e2e_start_weston
  e2e_start "$1" "$2" "$3"
  pid=$E2E_LAST_PID
  e2e_wait_for_picture "$E2E_WESTON_WINDOW" "$1" "$4" 20 "${@:5}" >/dev/null
}

press_until() {
  local key=$1 hold=$2 name=$3 picture=$4 try _
  for try in 1 2 3 4 5; do
    e2e_key_down "$E2E_WESTON_WINDOW" "$key"
    sleep "$hold"
    e2e_key_up "$E2E_WESTON_WINDOW" "$key"
    for _ in $(seq 10); do
      [[ -n "$(e2e_find "$picture" "$(e2e_capture "$E2E_WESTON_WINDOW" "$name")" "${@:5}")" ]] && return 0
      sleep 0.2
    done
  done
  e2e_fail "$name: $(basename "$picture") did not show after $key"
}

e2e_start_display 1280x1024

# ---- the host's probe: its 16-bit frame, a key, its 32-bit frame; frames paced by the compositor, never
# above 60 a second, nor stalled
e2e_start_weston
e2e_start probe "$E2E_WORK" "$host_probe" "probe"
pid=$E2E_LAST_PID
convert -size 160x200 xc:'#ff0000' "$E2E_WORK/probe-red.png"
e2e_wait_for_picture "$E2E_WESTON_WINDOW" probe-565 "$E2E_WORK/probe-red.png" 20 >/dev/null
e2e_wait_for_text "$E2E_WORK/probe.out" "driver wayland"
convert -size 40x40 xc:black "$E2E_WORK/probe-square.png"
press_until z 0.1 probe-xrgb "$E2E_WORK/probe-square.png"
e2e_wait_for_text "$E2E_WORK/probe.out" "key down dik 44 vk 90 repeat 0 window 1"
sleep 1
e2e_key "$E2E_WESTON_WINDOW" Escape
e2e_wait_exit "$pid" 10
read -r frames ms < <(sed -n 's/.*frames \([0-9]*\) ms \([0-9]*\).*/\1 \2/p' "$E2E_WORK/probe.out")
e2e_log "probe presented $frames frames in $ms ms"
((frames * 1000 <= ms * 66)) || e2e_fail "$frames frames in $ms ms: presenting is not paced"
((frames * 1000 >= ms * 20)) || e2e_fail "$frames frames in $ms ms: presenting stalls"
e2e_kill_weston

for round in 1 2; do
  # ---- Tilvex: the title, Space to the explanation, the compositor gone
  start_shown "tilvex-$round" "$tilvex" ./Tilvex "$tilvex/Images/title.bmp" 0 95
  press_until space 0.1 "tilvex-explanation-$round" "$tilvex/Images/explanation.bmp" 0 95
  e2e_kill_weston
  e2e_expect_lost_display "tilvex-$round" "$pid"

  # ---- Tilvex without pictures: the box as the host draws it, Enter, the window; then the box again
  # when the compositor goes
  start_shown "bare-$round" "$bare" ./Tilvex "$E2E_WORK/box.ppm"
  press_until Return 0.1 "bare-window-$round" "$E2E_WORK/white.png"
  [[ -z "$(e2e_find "$E2E_WORK/box.ppm" "$E2E_WORK/bare-window-$round.png")" ]] ||
    e2e_fail "round $round: the box is still there"
  e2e_running "$pid" || e2e_fail "round $round: the program without pictures ended"
  [[ ! -s "$E2E_WORK/bare-$round.err" ]] || e2e_fail "round $round: $(cat "$E2E_WORK/bare-$round.err")"
  e2e_kill_weston
  e2e_expect_lost_display "bare-$round" "$pid"
  start_shown "box-open-$round" "$bare" ./Tilvex "$E2E_WORK/box.ppm"
  e2e_kill_weston
  e2e_expect_lost_display "box-open-$round" "$pid"

  # ---- Gorvane: the title, Z held to the hub, the compositor gone
  # 16-bit colour: within 8 levels a channel; the title's texts cover a part of the picture.
  start_shown "gorvane-$round" "$gorvane" ./Gorvane "$gorvane/image/opening.btr" 8 90
  # The title reads the keyboard five times a second: Z is held long enough to be seen.
  press_until z 0.5 "gorvane-hub-$round" "$gorvane/image/interval_b.btr" 8 90
  grep -q "video driver: wayland" "$gorvane/Log.txt" || e2e_fail "round $round: log: $(cat "$gorvane/Log.txt")"
  e2e_kill_weston
  e2e_expect_lost_display "gorvane-$round" "$pid"
done

# Leaving on Esc ends both with 0, Gorvane from a battle whose texts started the font: nothing at exit
# trips over what the title bars share with it.
start_shown gorvane-esc "$gorvane" ./Gorvane "$gorvane/image/opening.btr" 8 90
for screen in interval_b battle_back; do press_until z 0.5 gorvane-esc "$gorvane/image/$screen.btr" 8 80; done
press_to_end "$pid" Escape 0.5
((E2E_EXIT_CODE == 0)) || e2e_fail "Esc ended Gorvane with $E2E_EXIT_CODE: $(cat "$E2E_WORK/gorvane-esc.err")"
grep -q "font: " "$gorvane/Log.txt" || e2e_fail "no text was drawn: $(cat "$gorvane/Log.txt")"
e2e_start tilvex-esc "$tilvex" ./Tilvex
pid=$E2E_LAST_PID
e2e_wait_for_picture "$E2E_WESTON_WINDOW" tilvex-esc "$tilvex/Images/title.bmp" 20 0 95 >/dev/null
press_to_end "$pid" Escape 0.1
((E2E_EXIT_CODE == 0)) || e2e_fail "Esc ended Tilvex with $E2E_EXIT_CODE: $(cat "$E2E_WORK/tilvex-esc.err")"
e2e_log "passed"
