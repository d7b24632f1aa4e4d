#!/usr/bin/env bash
# gorvane_e2e.sh RUN_DIR WORK_DIR: starts a copy of the program with its pictures in WORK_DIR under Xvfb
# and plays it as a user would: the window, the log, a second copy, Z from the title to the first
# battle's encounter, then Esc.
set -euo pipefail
run_dir=$1
work=$2

if [[ -z "${GORVANE_E2E_DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" env GORVANE_E2E_DISPLAY=1 "$0" "$@"
fi

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cp "$run_dir/Gorvane" "$work/"
cp -r "$run_dir/image" "$work/"
cd "$work"

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

./Gorvane &
first=$!
pids+=("$first")

window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Gorvane$' 2>/dev/null | head -1 || true)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || fail "no window titled Gorvane"
[[ "$(xdotool getwindowname "$window")" == "Gorvane" ]] || fail "window title"
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ "$WIDTH" == 640 && "$HEIGHT" == 480 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 640x480"
[[ -s Log.txt ]] || fail "no Log.txt written"

# A second copy ends at start-up with -1 and leaves the first alone.
set +e
timeout 10 ./Gorvane
second=$?
set -e
[[ $second == 255 ]] || fail "second copy ended with $second, not 255"
kill -0 "$first" 2>/dev/null || fail "the first copy did not survive the second"

xdotool windowfocus --sync "$window" 2>/dev/null || true

# Held long enough for a title frame (200 ms each) to see it, released before the next screen reads it.
press() {
  xdotool keydown --window "$window" "$1"
  sleep 0.45
  xdotool keyup --window "$window" "$1"
  sleep 0.3
}

shot() { xwd -silent -id "$window" | convert xwd:- "$1"; }

# Pixels of the screenshot that differ from the picture (drawn on black, as the kit's transparency
# leaves it), in thousandths of the screen.
differs_from() {
  convert "png:$2" -background black -flatten -alpha off "$work/expected.png"
  local count
  count=$(compare -metric AE -fuzz 8% "$1" "$work/expected.png" null: 2>&1 || true)
  count=${count%% *}
  echo $(( ${count%.*} * 1000 / (640 * 480) ))
}

sleep 0.5
shot title.png
[[ $(differs_from title.png image/opening.btr) -lt 30 ]] || fail "the title picture is not shown"

press z  # title: into the game
press z  # hub: next battle
sleep 0.3
shot encounter.png
on_battle=$(differs_from encounter.png image/battle_back.btr)
on_hub=$(differs_from encounter.png image/interval_b.btr)
[[ $on_battle -lt 30 ]] || fail "the encounter does not show the battle background ($on_battle/1000 differ)"
[[ $on_hub -gt 100 ]] || fail "the encounter looks like the hub"

xdotool keydown --window "$window" Escape
set +e
wait "$first"
code=$?
set -e
pids=()
[[ $code == 0 ]] || fail "Esc ended the program with $code"
echo "gorvane e2e passed"
