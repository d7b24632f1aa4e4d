#!/bin/bash
# Composes the games' screens from the rendered pictures at the places the games draw them, with sample
# texts in black where the battle game prints, so the pictures can be looked at as a player sees them.
#   art/tools/preview.sh <build folder> <output folder>
set -euo pipefail
build=${1:?build folder}
out=${2:?output folder}
mkdir -p "$out"
g=$build/gorvane/image
t=$build/tilvex/Images
font=IPAGothic

# The kit skips black pixels: keep exactly (0,0,0) transparent.
# Each helper prints one argument of convert per line; compose splits on lines only.
layer() { printf '%s\n' "(" "$1" -transparent "#000000" ")" -geometry "+$2+$3" -composite; }
text() { printf '%s\n' -fill black -font $font -pointsize 16 -gravity NorthWest -annotate "+$1+$2" "$3"; }

battle_status() {
  text 60 50 リヴァイアサン; text 90 70 ＨＰ　1100／1100; layer "$g/毒.btr" 60 90
  text 430 205 勇者; text 475 225 ＨＰ　-12／999; text 475 250 ＭＰ　120／120; text 475 275 必殺　30／30
  layer "$g/眠り.btr" 375 270; layer "$g/$1.btr" 300 0
}

compose() {  # name, then chunks of arguments, one a line
  local name=$1; shift
  local IFS=$'\n'
  # shellcheck disable=SC2068,SC2048
  convert -size 640x480 xc:black $* "$out/$name.png"
}

compose title_0 "$(layer $g/opening.btr 0 0)" "$(layer $g/yazirushi.btr 187 266)"
compose title_1 "$(layer $g/opening.btr 0 0)" "$(layer $g/yazirushi.btr 141 351)"
compose help_1 "$(layer $g/HOW_TO_PLAY.btr 0 0)"
compose help_2 "$(layer $g/HOW_TO_PLAY_2.btr 0 0)"
compose hub "$(layer $g/interval_b.btr 0 0)" "$(layer $g/yazirushi_ue.btr 141 341)" "$(layer $g/yazirushi_ue.btr 304 111)" "$(layer $g/yazirushi_ue.btr 523 398)"
compose shop "$(layer $g/bukiya.bmp 0 0)"
compose church_0 "$(layer $g/kyoukai.btr 0 0)"
compose church_1 "$(layer $g/kyoukai_b.btr 0 0)"
compose cleared "$(layer $g/CLIAR.btr 0 0)"
compose game_over "$(layer $g/GAMEOVER.btr 0 0)"
compose battle_message "$(layer $g/battle_back.btr 0 0)" "$(text 25 350 "必殺「 ファイナルアルティメットアタック 」！！")" "$(text 25 375 必殺技とかまだ覚えてないけど・・・)" "$(text 25 400 ていうか、覚える気ないよ？)" "$(battle_status マモン)"
arrows() { for p in "$@"; do layer $g/yazirushi.btr ${p%,*} ${p#*,}; done; }
compose battle_command "$(layer $g/battle_back.btr 0 0)" "$(layer "$g/コマンド＿基本.btr" 472 328)" "$(arrows 477,346 540,346 477,381 540,381 477,423)" "$(battle_status ベルフェゴール)"
compose battle_magic_1 "$(layer $g/battle_back.btr 0 0)" "$(layer "$g/コマンド＿魔法１.btr" 472 328)" "$(arrows 477,338 477,360 477,383 477,410 512,430)" "$(battle_status アスモデウス)"
compose battle_magic_2 "$(layer $g/battle_back.btr 0 0)" "$(layer "$g/コマンド＿魔法２.btr" 472 328)" "$(arrows 512,338 477,377 477,400 477,428)" "$(battle_status アスタロト)"
for e in ベルゼブル リヴァイアサン サタン; do
  compose "enemy_$e" "$(layer $g/battle_back.btr 0 0)" "$(battle_status $e)"
done

# Puzzle: copies as GDI makes them. A two-pass copy is (destination OR right half) AND left half.
two_pass() {  # dest, picture, half width, height, x, y
  local dest=$1 pic=$2 w=$3 h=$4 x=$5 y=$6
  convert "$dest" \( "$pic" -crop ${w}x${h}+${w}+0 +repage \) -geometry +$x+$y \
    -compose Lighten -composite \( "$pic" -crop ${w}x${h}+0+0 +repage \) -geometry +$x+$y \
    -compose Darken -composite "$dest"
}
convert $t/title.bmp "$out/puzzle_title.png"
for i in 0 1 2 3; do two_pass "$out/puzzle_title.png" $t/Wexlin.bmp 64 48 244 $((209 + 60 * i)); done
convert $t/explanation.bmp "$out/puzzle_explanation.png"
convert $t/explanationVS.bmp "$out/puzzle_explanation_vs.png"
blocks=(Block_Grey Block_Blue Block_Green Block_Purple Block_Red Block_Yellow)
args=()
for c in 0 1 2 3 4 5; do
  for r in $(seq 4 12); do
    args+=( $t/${blocks[$(( (c * 7 + r * 3 + r / 2) % 6 ))]}.bmp -geometry +$((48 + 32 * c))+$((48 + 32 * r - 10)) -composite )
    args+=( $t/block_GO.bmp -geometry +$((480 + 32 * c))+$((48 + 32 * r - 10)) -composite )
  done
  for r in 0 1 2 3; do args+=( $t/block_GO.bmp -geometry +$((480 + 32 * c))+$((48 + 32 * r - 10)) -composite ); done
done
digit() { echo "( $t/number.bmp -crop 18x30+$(( $1 == 0 ? 180 : 20 * ($1 - 1) ))+0 +repage ) -geometry +$2+224 -composite"; }
# shellcheck disable=SC2046
convert $t/background_.bmp "${args[@]}" $(digit 0 318) $(digit 7 337) $(digit 5 366) $(digit 9 385) \
  $t/frame_.bmp -geometry +0+431 -composite "$out/puzzle_play.png"
two_pass "$out/puzzle_play.png" $t/cursor.bmp 72 40 $((44 + 32 * 2)) $((44 + 32 * 8 - 10))
cp "$out/puzzle_play.png" "$out/puzzle_game_over.png"
convert "$out/puzzle_game_over.png" $t/GameOver.bmp -geometry +300+140 -compose Darken -composite "$out/puzzle_game_over.png"
convert "$out/puzzle_play.png" \( $t/number.bmp -crop 18x30+40+0 +repage \) -geometry +350+180 -composite "$out/puzzle_countdown.png"
