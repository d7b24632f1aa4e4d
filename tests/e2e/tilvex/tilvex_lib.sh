# What the Tilvex end-to-end scripts share: copies of the program to start, and finding the board cursors
# in a screenshot.

# copy_games RUN_DIR: two copies of the program in the scratch folder: one with its pictures, in $game,
# and one without, in $bare.
copy_games() {
  game=$E2E_WORK/game
  bare=$E2E_WORK/bare
  rm -rf "$game" "$bare"
  mkdir -p "$game" "$bare"
  cp "$1/Tilvex" "$game/"
  cp "$1/Tilvex" "$bare/"
  cp -r "$1/Images" "$game/"
}

# find_cursor SHOT X: the column and top y of the cursor whose board's cursors start at X (44 or 476),
# found by the opaque white and dark points of its frame; nothing when no cursor is drawn.
find_cursor() {
  convert "$1" -crop "240x480+$2+0" +repage -depth 8 rgb:- | od -An -v -tx1 -w3 | awk '
    {
      i = NR - 1
      pixel[(i % 240) "," int(i / 240)] = toupper($1 $2 $3)
    }
    END {
      for (column = 0; column <= 4; column++) {
        x = 32 * column
        for (y = 0; y <= 440; y++) {
          if (pixel[x "," y] == "1A2048" && pixel[(x + 2) "," (y + 2)] == "FFFFFF" &&
              pixel[(x + 69) "," (y + 2)] == "FFFFFF" && pixel[(x + 2) "," (y + 37)] == "FFFFFF" &&
              pixel[(x + 69) "," (y + 37)] == "FFFFFF") {
            print column, y
            exit
          }
        }
      }
    }'
}

# wait_for_play WINDOW NAME: waits, up to 10 s, for the end of the countdown (board 1's cursor shows);
# leaves the shot in play_shot.
wait_for_play() {
  local _
  for _ in $(seq 40); do
    play_shot=$(e2e_capture "$1" "$2")
    [[ -n "$(find_cursor "$play_shot" 44)" ]] && return 0
    sleep 0.25
  done
  e2e_fail "$2: the countdown did not end in play"
}
