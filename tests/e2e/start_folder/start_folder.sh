# Both programs started from a folder other than their own, the ways a shell or a desktop starts them: by a
# relative path, by an absolute path, through a symbolic link and through PATH. Each runs in its own
# folder: its pictures show, Gorvane writes Log.txt beside itself, and the starting folder stays empty.
#   start_folder.sh GORVANE_RUN_DIR TILVEX_RUN_DIR
source "$E2E_LIB"
gorvane_run_dir=${1:?usage: start_folder.sh GORVANE_RUN_DIR TILVEX_RUN_DIR}
tilvex_run_dir=${2:?usage: start_folder.sh GORVANE_RUN_DIR TILVEX_RUN_DIR}
# Sanitizer builds: the display libraries SDL loads and unloads leave allocations that leak checking
# cannot even name; our own leaks are checked by the unit tests on the headless host.
export ASAN_OPTIONS=detect_leaks=0

# Folder names with a space and Japanese text, as a user's own folders may have.
games="$E2E_WORK/ゲーム games"
elsewhere="$E2E_WORK/start here"
rm -rf "$games" "$elsewhere"
mkdir -p "$games/gorvane" "$games/tilvex" "$elsewhere"
cp "$gorvane_run_dir/Gorvane" "$games/gorvane/"
cp -r "$gorvane_run_dir/image" "$games/gorvane/"
cp "$tilvex_run_dir/Tilvex" "$games/tilvex/"
cp -r "$tilvex_run_dir/Images" "$games/tilvex/"

e2e_start_display 1024x768

# start_from WAY FOLDER PROGRAM: starts FOLDER/PROGRAM from $elsewhere in one of the ways; leaves the
# process id in E2E_LAST_PID.
start_from() {
  local way=$1 folder=$2 program=$3 name="$3-$1"
  case "$way" in
    relative) e2e_start "$name" "$elsewhere" "../ゲーム games/$(basename "$folder")/$program" ;;
    absolute) e2e_start "$name" "$elsewhere" "$folder/$program" ;;
    link)
      ln -sfn "$folder/$program" "$E2E_WORK/$program-link"
      e2e_start "$name" "$elsewhere" "$E2E_WORK/$program-link"
      ;;
    path) e2e_start "$name" "$elsewhere" env PATH="$folder:$PATH" "$program" ;;
  esac
}

# The starting folder holds nothing afterwards: no log, nothing the program wrote.
expect_elsewhere_empty() {
  [[ -z "$(ls -A "$elsewhere")" ]] || e2e_fail "$1 wrote into the folder it was started from: $(ls -A "$elsewhere")"
}

for way in relative absolute link path; do
  e2e_log "Gorvane, started by $way path"
  rm -f "$games/gorvane/Log.txt"
  start_from "$way" "$games/gorvane" Gorvane
  pid=$E2E_LAST_PID
  window=$(e2e_wait_window Gorvane)
  e2e_wait_picture "$window" "gorvane-$way" "$games/gorvane/image/opening.btr" 0 0 >/dev/null
  [[ -s "$games/gorvane/Log.txt" ]] || e2e_fail "Gorvane ($way): no Log.txt beside the program"
  expect_elsewhere_empty "Gorvane ($way)"
  e2e_key_down "$window" Escape
  e2e_wait_exit "$pid" 10
  xdotool keyup Escape
  [[ $E2E_EXIT_CODE == 0 ]] || e2e_fail "Gorvane ($way) ended with $E2E_EXIT_CODE"
  [[ ! -s "$E2E_WORK/Gorvane-$way.err" ]] || e2e_fail "Gorvane ($way) said: $(cat "$E2E_WORK/Gorvane-$way.err")"
done

images="$games/tilvex/Images"
for way in relative absolute link path; do
  e2e_log "Tilvex, started by $way path"
  start_from "$way" "$games/tilvex" Tilvex
  pid=$E2E_LAST_PID
  window=$(e2e_wait_window Tilvex)
  # The title picture, not the white of a window whose bitmaps were not found.
  shot=$(e2e_capture_when "$window" "tilvex-$way" 10 10 "$(e2e_pixel "$images/title.bmp" 10 10)")
  for point in "700 470" "360 100" "360 300"; do
    read -r x y <<<"$point"
    e2e_expect_pixel "$shot" "$x" "$y" "$(e2e_pixel "$images/title.bmp" "$x" "$y")"
  done
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
    [[ "$(xdotool getwindowname "$id" 2>/dev/null || true)" != "エラー" ]] || e2e_fail "Tilvex ($way): a warning box"
  done
  expect_elsewhere_empty "Tilvex ($way)"
  e2e_key "$window" Escape
  e2e_wait_exit "$pid" 10
  [[ $E2E_EXIT_CODE == 0 ]] || e2e_fail "Tilvex ($way) ended with $E2E_EXIT_CODE"
  [[ ! -s "$E2E_WORK/Tilvex-$way.err" ]] || e2e_fail "Tilvex ($way) said: $(cat "$E2E_WORK/Tilvex-$way.err")"
done
e2e_log "passed"
