#!/usr/bin/env bash
# battle_commands.sh RUN_DIR WORK_DIR: plays the first battle's opening under Xvfb with key presses: the
# command menu, the arrow moved to magic, magic page 1, attack magic cast, its result on the status
# display, the enemy's turn, then sleep magic from magic page 2 and the enemy's sleep icon. Screenshots
# are kept in WORK_DIR.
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
# A lock folder of this run's own, so that a copy started elsewhere (another test) does not count as
# this program already running.
mkdir -m 700 runtime
export XDG_RUNTIME_DIR="$work/runtime"

pid=
cleanup() { [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true; }
trap cleanup EXIT

./Gorvane &
pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Gorvane$' 2>/dev/null | head -1 || true)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || fail "no window titled Gorvane"
xdotool windowfocus --sync "$window" 2>/dev/null || true

# Held long enough for a title frame (200 ms each) to see it, released before the next press.
press() {
  xdotool keydown --window "$window" "$1"
  sleep 0.45
  xdotool keyup --window "$window" "$1"
  sleep 0.3
}

shot() { xwd -silent -id "$window" | convert xwd:- "$1"; }

# Thousandths of the w x h area at (x, y) that differ between two screenshots.
region_differs() {
  local a=$1 b=$2 w=$3 h=$4 x=$5 y=$6 count
  convert "$a" -crop "${w}x${h}+${x}+${y}" +repage "$work/region_a.png"
  convert "$b" -crop "${w}x${h}+${x}+${y}" +repage "$work/region_b.png"
  count=$(compare -metric AE -fuzz 8% "$work/region_a.png" "$work/region_b.png" null: 2>&1 || true)
  count=${count%% *}
  echo $(( ${count%.*} * 1000 / (w * h) ))
}

# Thousandths of the picture's opaque (non-black) pixels that the screenshot shows at (x, y).
picture_shown_at() {
  local screenshot=$1 picture=$2 x=$3 y=$4 size w h
  size=$(identify -format '%w %h' "png:$picture")
  w=${size% *}
  h=${size#* }
  convert "png:$picture" -background black -flatten -alpha off "$work/picture.png"
  convert "$screenshot" -crop "${w}x${h}+${x}+${y}" +repage "$work/crop.png"
  # Opaque pixels of the picture, and those among them where the screenshot matches it.
  local opaque matching
  opaque=$(convert "$work/picture.png" -fuzz 3% -fill white +opaque black -fill black -opaque black \
    -format '%[fx:int(mean*w*h+0.5)]' info:)
  matching=$(convert "$work/picture.png" "$work/crop.png" -compose difference -composite -threshold 8% \
    -negate "$work/picture.png" -fuzz 3% -fill white +opaque black -compose multiply -composite \
    -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null || echo 0)
  [[ $opaque -gt 0 ]] || { echo 0; return; }
  echo $(( matching * 1000 / opaque ))
}

sleep 0.5
press z  # title: into the game
press z  # hub: next battle
press z  # the enemy appears
press z  # my turn
sleep 0.2
shot menu_attack.png

press Down
shot menu_magic.png
# The command menu, with the arrow moved from attack (477, 346) to magic (477, 381).
[[ $(picture_shown_at menu_magic.png "image/コマンド＿基本.btr" 472 328) -gt 600 ]] ||
  fail "the command menu is not shown"
[[ $(picture_shown_at menu_attack.png image/yazirushi.btr 477 346) -gt 900 ]] || fail "no arrow on attack"
[[ $(picture_shown_at menu_magic.png image/yazirushi.btr 477 381) -gt 900 ]] || fail "no arrow on magic"
[[ $(picture_shown_at menu_magic.png image/yazirushi.btr 477 346) -lt 500 ]] || fail "the arrow stayed on attack"

press z
shot magic_page.png
[[ $(picture_shown_at magic_page.png "image/コマンド＿魔法１.btr" 472 328) -gt 600 ]] ||
  fail "magic page 1 is not shown"
[[ $(picture_shown_at magic_page.png image/yazirushi.btr 477 383) -gt 900 ]] ||
  fail "magic page 1 does not open on poison magic"

press Up
press Up
shot magic_attack.png
[[ $(picture_shown_at magic_attack.png image/yazirushi.btr 477 338) -gt 900 ]] ||
  fail "the arrow did not reach attack magic"

press z
shot attack_magic_result.png
# The status display changed where the enemy's HP and the hero's MP stand; the menu is gone.
[[ $(region_differs magic_attack.png attack_magic_result.png 160 18 90 70) -gt 20 ]] ||
  fail "the enemy's HP did not change"
[[ $(region_differs magic_attack.png attack_magic_result.png 40 18 515 250) -gt 20 ]] ||
  fail "the hero's MP did not change"
[[ $(region_differs menu_attack.png attack_magic_result.png 160 18 475 225) -lt 5 ]] ||
  fail "the hero's HP changed"
[[ $(picture_shown_at attack_magic_result.png "image/コマンド＿魔法１.btr" 472 328) -lt 500 ]] ||
  fail "the magic page is still shown"

press z  # to the enemy's turn
shot enemy_turn.png
press z  # the enemy acts
sleep 0.2
shot enemy_action.png
[[ $(region_differs enemy_turn.png enemy_action.png 400 70 25 350) -gt 5 ]] || fail "no enemy action shown"
[[ $(picture_shown_at enemy_action.png image/眠り.btr 60 90) -lt 500 ]] || fail "a sleep icon before any spell"

# The next turn: sleep magic from the second page, and the enemy's sleep icon.
press z  # my turn
press z  # the command menu, its arrow back on attack
press Down
press z  # magic page 1, on poison magic
press Down
press Down
press z  # magic page 2, on its first entry
press Down
shot magic_sleep.png
[[ $(picture_shown_at magic_sleep.png "image/コマンド＿魔法２.btr" 472 328) -gt 600 ]] ||
  fail "magic page 2 is not shown"
[[ $(picture_shown_at magic_sleep.png image/yazirushi.btr 477 377) -gt 900 ]] ||
  fail "the arrow is not on sleep magic"
press z
shot sleep_result.png
[[ $(picture_shown_at sleep_result.png image/眠り.btr 60 90) -gt 900 ]] || fail "no sleep icon on the enemy"
kill -0 "$pid" 2>/dev/null || fail "the program ended"

xdotool keydown --window "$window" Escape
set +e
wait "$pid"
code=$?
set -e
pid=
[[ $code == 0 ]] || fail "Esc ended the program with $code"
echo "battle commands e2e passed"
