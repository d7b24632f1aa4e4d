#!/usr/bin/env bash
# Both games under a window manager (openbox), as on a desktop. Gorvane stands still while its window is
# inactive, that is while another window has the focus or while it is minimised, and goes on once it is
# active again; each game's window shows its picture again when it is restored.
#   window_manager.sh GORVANE_RUN_DIR TILVEX_RUN_DIR
source "$E2E_LIB"
gorvane_dir=${1:?usage: window_manager.sh GORVANE_RUN_DIR TILVEX_RUN_DIR}
tilvex_dir=${2:?usage: window_manager.sh GORVANE_RUN_DIR TILVEX_RUN_DIR}
# Sanitizer builds: the display libraries leave allocations that leak checking cannot name.
export ASAN_OPTIONS=detect_leaks=0

game=$E2E_WORK/game
rm -rf "$game"
mkdir -p "$game"
cp "$gorvane_dir/Gorvane" "$tilvex_dir/Tilvex" "$game/"
cp -r "$gorvane_dir/image" "$tilvex_dir/Images" "$game/"

e2e_start_display 1280x1024
e2e_start_window_manager
other=$E2E_OTHER_WINDOW

# start_game PROGRAM TITLE_PICTURE: starts the program, makes its window active and waits for its title
# picture; leaves the process in pid, the window in window and the title's shot in title.
start_game() {
  e2e_start "$1" "$game" "./$1"
  pid=$E2E_LAST_PID
  window=$(e2e_wait_window "$1")
  e2e_activate "$window"
  title=$(e2e_wait_picture "$window" "${1}_title" "$game/$2" 0 0)
}

# press_until_other KEY NAME REFERENCE: KEY pressed in the window until it shows another frame than REFERENCE;
# prints the shot once two in a row are alike.
press_until_other() {
  local shot previous=$E2E_WORK/.settling.png
  e2e_send_key_down "$window" "$1"
  shot=$(e2e_wait_shot "$window" "$2" "$3" other)
  e2e_send_key_up "$window" "$1"
  until cp "$shot" "$previous" && shot=$(e2e_capture "$window" "$2") && e2e_same_shot "$previous" "$shot"; do
    sleep 0.1
  done
  echo "$shot"
}

# ---- Gorvane: the title's arrow moves on Down and Up only while the window is active.
start_game Gorvane image/opening.btr
# Down, held through several title frames, moves nothing while another window has the focus.
e2e_activate "$other"
e2e_send_key_down "$window" Down
e2e_stays_shot "$window" inactive "$title" 2
e2e_send_key_up "$window" Down

# The same key moves the arrow once the window is active again.
e2e_activate "$window"
on_entry_1=$(press_until_other Down resumed "$title")

# Up, held through several title frames of a game that would run, moves nothing while it is minimised.
e2e_minimise "$window"
e2e_send_key_down "$window" Up
sleep 1
e2e_send_key_up "$window" Up
# Restored: the arrow where it was, and the game goes on.
e2e_activate "$window"
e2e_wait_shot "$window" gorvane_restored "$on_entry_1" same 5 >/dev/null
press_until_other Up restored_resumed "$on_entry_1" >/dev/null

# Held until the game ends: the title reads the keyboard only every 200 ms.
e2e_key_down "$window" Escape
e2e_wait_exit "$pid" 10
xdotool keyup Escape
[[ $E2E_EXIT_CODE == 0 ]] || e2e_fail "Gorvane ended with $E2E_EXIT_CODE"

# ---- Tilvex: the title picture is back after a restore.
start_game Tilvex Images/title.bmp
e2e_minimise "$window"
e2e_activate "$window"
e2e_wait_shot "$window" tilvex_restored "$title" same 5 >/dev/null
e2e_key "$window" Escape
e2e_wait_exit "$pid" 10
[[ $E2E_EXIT_CODE == 0 ]] || e2e_fail "Tilvex ended with $E2E_EXIT_CODE"
e2e_log "ok"
