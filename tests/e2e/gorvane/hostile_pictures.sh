#!/usr/bin/env bash
# hostile_pictures.sh RUN_DIR HOSTILE_FOLDER: Gorvane with every picture hostile at once (pictures that
# unpack to millions of pixels or runs, a JPEG of a thousand scans, archive bombs; kilobytes each, written
# by HOSTILE_FOLDER): the window shows, start-up ends within seconds, the shop and the church answer their
# keys, the program never holds 600 MB, and Esc ends it with 0.
source "$E2E_LIB"
run_dir=$1
make_hostile=$2
# The sanitizer builds keep freed memory aside for a while; a short quarantine keeps their peak to what the
# program itself holds.
export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16
ceiling_kb=$((600 * 1024))

game="$E2E_WORK/game"
rm -rf "$game"
mkdir -p "$game"
cp "$run_dir/Gorvane" "$game/"
"$make_hostile" "$game"

e2e_start_display 1024x768

e2e_start hostile "$game" ./Gorvane
pid=$E2E_LAST_PID
window=$(e2e_wait_window Gorvane 10)
# The last picture of the start-up, then the shop's and the church's: each a line in the log.
e2e_wait_for_text "$game/Log.txt" 'picture image\yazirushi_ue.btr: ' 10
e2e_running "$pid" || e2e_fail "the program ended at start-up"

# The shop and the church load a hostile picture in every frame, which makes a frame of a tenth of a second
# or more: a key let go and pressed again within one frame is no new press to the game. Each key is held,
# and let go, for several such frames.
slow_keys() {
  local key
  for key in "$@"; do
    e2e_key_down "$window" "$key"
    sleep 0.4
    e2e_key_up "$window" "$key"
    sleep 0.4
  done
}

e2e_key_down "$window" z  # the title reads the keyboard five times a second
sleep 0.5
e2e_key_up "$window" z
slow_keys Left z
e2e_wait_for_text "$game/Log.txt" 'picture image\bukiya.bmp: ' 10
slow_keys z Right Right z
e2e_wait_for_text "$game/Log.txt" 'picture image\kyoukai.btr: ' 10
slow_keys z
e2e_wait_for_text "$game/Log.txt" 'picture image\kyoukai_b.btr: ' 10

peak_kb=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status")
[[ -n "$peak_kb" ]] || e2e_fail "no peak memory in /proc/$pid/status"
e2e_log "peak resident memory: $((peak_kb / 1024)) MiB"
((peak_kb < ceiling_kb)) || e2e_fail "the program held $((peak_kb / 1024)) MiB, not under 600"

e2e_key_down "$window" Escape
e2e_wait_exit "$pid" 5
xdotool keyup Escape
[[ $E2E_EXIT_CODE == 0 ]] || e2e_fail "Esc ended the program with $E2E_EXIT_CODE"
echo "gorvane with hostile pictures passed"
