# battle_commands.sh RUN_DIR: plays the first battle's opening under Xvfb with key presses: the command
# menu, the arrow moved to magic, magic page 1, attack magic cast, its result on the status display, the
# enemy's turn, then sleep magic from magic page 2 and the enemy's sleep icon. Each key is held until the
# screen answers it; the screenshots stay in the test's work folder.
source "$E2E_LIB"
run_dir=${1:?usage: battle_commands.sh RUN_DIR}
# Sanitizer builds: the display libraries SDL loads and unloads leave allocations that leak checking
# cannot even name; our own leaks are checked by the unit tests on the headless host.
export ASAN_OPTIONS=detect_leaks=0

game="$E2E_WORK/game"
rm -rf "$game"
mkdir -p "$game"
cp "$run_dir/Gorvane" "$game/"
cp -r "$run_dir/image" "$game/"
image="$game/image"

e2e_start_display 1024x768
e2e_start gorvane "$game" ./Gorvane
pid=$E2E_LAST_PID
window=$(e2e_wait_window Gorvane)

# press KEY NAME: one press, answered by the screen; leaves that screen's shot in $shot.
press() { shot=$(e2e_press_until_changed "$window" "$1" "$2"); }
shown() { e2e_picture_shown_at "$@"; }

e2e_wait_picture "$window" title "$image/opening.btr" 0 0 >/dev/null
press z hub        # title: into the game
press z encounter  # hub: next battle, the enemy appears
press z turn       # my turn
press z menu_attack
menu_attack=$shot

press Down menu_magic
# The command menu, with the arrow moved from attack (477, 346) to magic (477, 381).
(($(shown "$shot" "$image/コマンド＿基本.btr" 472 328) > 600)) || e2e_fail "the command menu is not shown"
(($(shown "$menu_attack" "$image/yazirushi.btr" 477 346) > 900)) || e2e_fail "no arrow on attack"
(($(shown "$shot" "$image/yazirushi.btr" 477 381) > 900)) || e2e_fail "no arrow on magic"
(($(shown "$shot" "$image/yazirushi.btr" 477 346) < 500)) || e2e_fail "the arrow stayed on attack"

press z magic_page
(($(shown "$shot" "$image/コマンド＿魔法１.btr" 472 328) > 600)) || e2e_fail "magic page 1 is not shown"
(($(shown "$shot" "$image/yazirushi.btr" 477 383) > 900)) || e2e_fail "magic page 1 does not open on poison magic"

press Up magic_up
press Up magic_attack
magic_attack=$shot
(($(shown "$shot" "$image/yazirushi.btr" 477 338) > 900)) || e2e_fail "the arrow did not reach attack magic"

press z attack_magic_result
# The status display changed where the enemy's HP and the hero's MP stand; the menu is gone.
(($(e2e_region_differs "$magic_attack" "$shot" 160 18 90 70) > 20)) || e2e_fail "the enemy's HP did not change"
(($(e2e_region_differs "$magic_attack" "$shot" 40 18 515 250) > 20)) || e2e_fail "the hero's MP did not change"
(($(e2e_region_differs "$menu_attack" "$shot" 160 18 475 225) < 5)) || e2e_fail "the hero's HP changed"
(($(shown "$shot" "$image/コマンド＿魔法１.btr" 472 328) < 500)) || e2e_fail "the magic page is still shown"

press z enemy_turn
enemy_turn=$shot
press z enemy_action
(($(e2e_region_differs "$enemy_turn" "$shot" 400 70 25 350) > 5)) || e2e_fail "no enemy action shown"
(($(shown "$shot" "$image/眠り.btr" 60 90) < 500)) || e2e_fail "a sleep icon before any spell"

# The next turn: sleep magic from the second page, and the enemy's sleep icon.
press z next_turn
press z menu_again  # the command menu, its arrow back on attack
press Down menu_magic_again
press z magic_page_again  # magic page 1, on poison magic
press Down magic_down_1
press Down magic_down_2
press z magic_page_2  # magic page 2, on its first entry
press Down magic_sleep
(($(shown "$shot" "$image/コマンド＿魔法２.btr" 472 328) > 600)) || e2e_fail "magic page 2 is not shown"
(($(shown "$shot" "$image/yazirushi.btr" 477 377) > 900)) || e2e_fail "the arrow is not on sleep magic"
press z sleep_result
(($(shown "$shot" "$image/眠り.btr" 60 90) > 900)) || e2e_fail "no sleep icon on the enemy"
e2e_running "$pid" || e2e_fail "the program ended"

e2e_key_down "$window" Escape
e2e_wait_exit "$pid" 10
[[ $E2E_EXIT_CODE == 0 ]] || e2e_fail "Esc ended the program with $E2E_EXIT_CODE"
e2e_log "battle commands passed"
