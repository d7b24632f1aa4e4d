# Shell library of the end-to-end tests: a private Xvfb display, programs started in their folders,
# windows found by title, keys pressed with xdotool, windows captured to PNG and their pixels read.
# Source it from a bash script:   source "$E2E_LIB"; e2e_start_display; ...
# Everything it starts is stopped when the script exits, however it exits.
#
# Environment (set by games_add_e2e_test): E2E_WORK, a folder for screenshots and program output;
# E2E_CLOSE_WINDOW, the helper that sends a window the close request.

set -euo pipefail

E2E_WORK=${E2E_WORK:-$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")}
mkdir -p "$E2E_WORK"
# A session of its own: the games' single-instance locks live in XDG_RUNTIME_DIR, so tests that run side
# by side never see each other's copies.
export XDG_RUNTIME_DIR="$E2E_WORK/session"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
E2E_PIDS=()
E2E_XVFB_PID=
E2E_LAST_PID=
E2E_EXIT_CODE=

e2e_log() { echo "e2e: $*" >&2; }

e2e_fail() {
  echo "e2e: FAIL: $*" >&2
  exit 1
}

e2e_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
      e2e_log "stopping leftover process $pid"
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  if [[ -n "$E2E_XVFB_PID" ]]; then
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
  fi
}
trap e2e_cleanup EXIT
trap 'exit 143' TERM INT HUP  # a test run that times out still stops what it started

# Starts Xvfb on a free display (WIDTHxHEIGHT, default 1280x1024) and exports DISPLAY; a display the
# script started before is stopped first.
e2e_start_display() {
  local size=${1:-1280x1024}
  local fifo="$E2E_WORK/.display"
  e2e_kill_display
  rm -f "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" >"$E2E_WORK/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  local tries=0
  while [[ ! -s "$fifo" ]]; do
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb did not start: $(cat "$E2E_WORK/xvfb.log")"
    ((++tries > 100)) && e2e_fail "Xvfb gave no display number"
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$fifo")"
  unset WAYLAND_DISPLAY
  export SDL_VIDEODRIVER=x11
  e2e_log "display $DISPLAY"
}

# e2e_start NAME FOLDER PROGRAM [ARG...]: starts PROGRAM in FOLDER; its output goes to
# $E2E_WORK/NAME.out and NAME.err. The process id is left in E2E_LAST_PID.
e2e_start() {
  local name=$1 folder=$2
  shift 2
  (cd "$folder" && exec "$@") >"$E2E_WORK/$name.out" 2>"$E2E_WORK/$name.err" &
  E2E_LAST_PID=$!
  E2E_PIDS+=("$E2E_LAST_PID")
}

# e2e_wait_window TITLE [SECONDS]: prints the id of the visible window whose title is exactly TITLE.
# Titles are compared as the window manager reads them (_NET_WM_NAME, UTF-8): xdotool's own search
# reads the legacy name, whose bytes differ for Japanese text.
e2e_wait_window() {
  local title=$1 seconds=${2:-20} id
  local deadline=$((SECONDS + seconds))
  while ((SECONDS < deadline)); do
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
      if [[ "$(xdotool getwindowname "$id" 2>/dev/null || true)" == "$title" ]]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  e2e_fail "no window titled '$title' within ${seconds}s"
}

# e2e_window_gone WINDOW: true once the window no longer exists.
e2e_window_gone() { ! xdotool getwindowname "$1" >/dev/null 2>&1; }

e2e_window_title() { xdotool getwindowname "$1"; }

# e2e_window_size WINDOW: prints "WIDTH HEIGHT" of the window's client area.
e2e_window_size() {
  local geometry
  geometry=$(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  echo "$geometry"
}

# e2e_key WINDOW KEY...: gives WINDOW the keyboard focus and presses each key (xdotool key names:
# z, x, Up, Left, Return, space, F1, F4, Escape, ...) one after the other.
e2e_key() {
  local window=$1 key
  shift
  xdotool windowfocus --sync "$window"
  # Each key stays down for a tenth of a second, as a finger's press does: a game that reads the
  # keyboard once a frame misses a press that comes and goes between two frames.
  for key in "$@"; do
    xdotool keydown "$key"
    sleep 0.1
    xdotool keyup "$key"
    sleep 0.05
  done
}

# e2e_key_down WINDOW KEY / e2e_key_up WINDOW KEY: hold and let go a key.
e2e_key_down() {
  xdotool windowfocus --sync "$1"
  xdotool keydown "$2"
}
e2e_key_up() {
  xdotool windowfocus --sync "$1"
  xdotool keyup "$2"
}

# e2e_close WINDOW: the close request a window manager's close button sends.
e2e_close() { "${E2E_CLOSE_WINDOW:?E2E_CLOSE_WINDOW is not set}" "$1"; }

# e2e_capture WINDOW NAME: saves the window's content to $E2E_WORK/NAME.png and prints the path.
e2e_capture() {
  local file="$E2E_WORK/$2.png"
  xwd -silent -id "$1" | convert xwd:- "png:$file"
  echo "$file"
}

# e2e_capture_when WINDOW NAME X Y RRGGBB [SECONDS]: captures the window again and again until the pixel at
# (X, Y) is RRGGBB, as a program shows its frame a moment after it is asked to, and prints the path of that
# capture. Fails after SECONDS (default 10).
e2e_capture_when() {
  local window=$1 name=$2 x=$3 y=$4 want=${5^^} seconds=${6:-10} file
  local deadline=$((SECONDS + seconds))
  while :; do
    file=$(e2e_capture "$window" "$name")
    if [[ "$(e2e_pixel "$file" "$x" "$y")" == "$want" ]]; then
      echo "$file"
      return 0
    fi
    ((SECONDS < deadline)) ||
      e2e_fail "pixel ($x,$y) of $name is $(e2e_pixel "$file" "$x" "$y"), not $want, after ${seconds}s"
    sleep 0.1
  done
}

# e2e_pixel FILE X Y: prints the colour at (X, Y) as RRGGBB in capitals.
e2e_pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }

# e2e_expect_pixel FILE X Y RRGGBB [TOLERANCE]: fails unless each channel is within TOLERANCE (default 0).
e2e_expect_pixel() {
  local file=$1 x=$2 y=$3 want=${4^^} tolerance=${5:-0} got
  got=$(e2e_pixel "$file" "$x" "$y")
  local i a b
  for i in 0 2 4; do
    a=$((16#${got:i:2}))
    b=$((16#${want:i:2}))
    if ((a - b > tolerance || b - a > tolerance)); then
      e2e_fail "pixel ($x,$y) of $file is $got, expected $want"
    fi
  done
}

# e2e_wait_for_text FILE TEXT [SECONDS]: waits until FILE holds a line containing TEXT.
e2e_wait_for_text() {
  local file=$1 text=$2 seconds=${3:-10}
  local deadline=$((SECONDS + seconds))
  while ((SECONDS < deadline)); do
    grep -qF -- "$text" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  e2e_fail "'$text' did not appear in $file within ${seconds}s; it holds: $(cat "$file" 2>/dev/null)"
}

# e2e_wait_exit PID [SECONDS]: waits for the process to end and leaves its exit code in E2E_EXIT_CODE.
# A process still running after SECONDS (default 20) is killed and the test fails.
e2e_wait_exit() {
  local pid=$1 seconds=${2:-20}
  local deadline=$((SECONDS + seconds))
  while kill -0 "$pid" 2>/dev/null; do
    if ((SECONDS >= deadline)); then
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      e2e_fail "process $pid did not end within ${seconds}s"
    fi
    sleep 0.05
  done
  E2E_EXIT_CODE=0
  wait "$pid" || E2E_EXIT_CODE=$?
}

# e2e_running PID: true while the process runs.
e2e_running() { kill -0 "$1" 2>/dev/null; }

# ---- pictures on screen, and presses that wait for the screen

# e2e_picture_shown_at SHOT PICTURE X Y: prints how many thousandths of the picture's opaque (non-black)
# pixels SHOT shows unchanged with the picture's top-left corner at (X, Y).
e2e_picture_shown_at() {
  local shot=$1 picture=$2 x=$3 y=$4 size w h opaque matching
  local flat="$E2E_WORK/.picture.png" crop="$E2E_WORK/.crop.png"
  size=$(identify -format '%w %h' "$picture")
  w=${size% *}
  h=${size#* }
  convert "$picture" -background black -flatten -alpha off "$flat"
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage "$crop"
  # The picture's opaque pixels, and those among them where the shot matches it.
  opaque=$(convert "$flat" -fuzz 3% -fill white +opaque black -fill black -opaque black \
    -format '%[fx:int(mean*w*h+0.5)]' info:)
  matching=$(convert "$flat" "$crop" -compose difference -composite -threshold 8% \
    -negate "$flat" -fuzz 3% -fill white +opaque black -compose multiply -composite \
    -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null || echo 0)
  ((opaque > 0)) || { echo 0; return; }
  echo $((matching * 1000 / opaque))
}

# e2e_region_differs A B W H X Y: prints how many thousandths of the WxH area at (X, Y) differ between
# two shots.
e2e_region_differs() {
  local a=$1 b=$2 w=$3 h=$4 x=$5 y=$6 count
  convert "$a" -crop "${w}x${h}+${x}+${y}" +repage "$E2E_WORK/.region_a.png"
  convert "$b" -crop "${w}x${h}+${x}+${y}" +repage "$E2E_WORK/.region_b.png"
  count=$(compare -metric AE -fuzz 8% "$E2E_WORK/.region_a.png" "$E2E_WORK/.region_b.png" null: 2>&1 || true)
  count=${count%% *}
  echo $((${count%.*} * 1000 / (w * h)))
}

# e2e_same_shot A B: true when two shots hold the same pixels.
e2e_same_shot() { [[ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" == 0 ]]; }

# e2e_press_until_changed WINDOW KEY NAME [SECONDS]: holds KEY until the window shows another frame than
# before the press, lets it go, waits until the window settles (two shots alike) and prints the path of
# that shot, $E2E_WORK/NAME.png. A key held this way is one press to a program that reads the keyboard
# once a frame, however slow its frames. Fails when nothing changes within SECONDS (default 10).
e2e_press_until_changed() {
  local window=$1 key=$2 name=$3 seconds=${4:-10} before shot previous
  local deadline=$((SECONDS + seconds))
  before=$(e2e_capture "$window" .before)
  e2e_key_down "$window" "$key"
  while :; do
    shot=$(e2e_capture "$window" "$name")
    e2e_same_shot "$before" "$shot" || break
    if ((SECONDS >= deadline)); then
      e2e_key_up "$window" "$key"
      e2e_fail "$name: $key changed nothing on the screen within ${seconds}s"
    fi
    sleep 0.05
  done
  e2e_key_up "$window" "$key"
  while :; do
    previous="$E2E_WORK/.previous.png"
    cp "$shot" "$previous"
    sleep 0.05
    shot=$(e2e_capture "$window" "$name")
    e2e_same_shot "$previous" "$shot" && break
    ((SECONDS < deadline)) || e2e_fail "$name: the screen did not settle within ${seconds}s"
  done
  echo "$shot"
}

# e2e_wait_picture WINDOW NAME PICTURE X Y [SECONDS]: captures the window until it shows at least nine
# tenths of PICTURE's opaque pixels at (X, Y) and prints the path of that shot; fails after SECONDS
# (default 20).
e2e_wait_picture() {
  local window=$1 name=$2 picture=$3 x=$4 y=$5 seconds=${6:-20} shot shown
  local deadline=$((SECONDS + seconds))
  while :; do
    shot=$(e2e_capture "$window" "$name")
    shown=$(e2e_picture_shown_at "$shot" "$picture" "$x" "$y")
    ((shown > 900)) && break
    ((SECONDS < deadline)) ||
      e2e_fail "$name: $(basename "$picture") at ($x,$y) does not show ($shown thousandths) after ${seconds}s"
    sleep 0.2
  done
  echo "$shot"
}

# ---- a window manager: the focus on another window, windows minimised and restored

# e2e_start_window_manager: runs openbox, with its default settings, on the display of e2e_start_display, and
# a small window of another program (xlogo) in the bottom-right corner to take the focus from the games;
# leaves that window's id in E2E_OTHER_WINDOW. Returns once openbox manages windows.
E2E_OTHER_WINDOW=
e2e_start_window_manager() {
  local config="$E2E_WORK/openbox-config" deadline=$((SECONDS + 20))
  mkdir -p "$config"
  XDG_CONFIG_HOME="$config" openbox --sm-disable >"$E2E_WORK/openbox.out" 2>"$E2E_WORK/openbox.err" &
  E2E_PIDS+=($!)
  e2e_start other "$E2E_WORK" xlogo -geometry 64x64-0-0
  # openbox sets up its root window properties before it handles windows, and drops the requests to show a
  # window that come in between: ask again until it shows the window in its frame.
  until [[ -n "$E2E_OTHER_WINDOW" ]] && xprop -id "$E2E_OTHER_WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | grep -q "="; do
    ((SECONDS < deadline)) || e2e_fail "openbox did not show a window: $(cat "$E2E_WORK/openbox.err")"
    E2E_OTHER_WINDOW=$(xdotool search --name '^xlogo$' 2>/dev/null | head -n 1 || true)
    [[ -n "$E2E_OTHER_WINDOW" ]] && xdotool windowmap "$E2E_OTHER_WINDOW" 2>/dev/null || true
    sleep 0.2
  done
}

# e2e_activate WINDOW: asks the window manager to make WINDOW the active window (which restores it when it
# is minimised) and waits until it has the keyboard focus.
e2e_activate() {
  local window=$1 deadline=$((SECONDS + 10))
  until [[ "$(xdotool getwindowfocus 2>/dev/null || true)" == "$window" ]]; do
    ((SECONDS < deadline)) || e2e_fail "window $window did not get the focus"
    xdotool windowactivate "$window" 2>/dev/null || true
    sleep 0.1
  done
}

# e2e_minimise WINDOW: asks the window manager to minimise WINDOW and waits until it is no longer shown.
e2e_minimise() {
  local window=$1 deadline=$((SECONDS + 10))
  xdotool windowminimize "$window"
  until xwininfo -id "$window" | grep -q "Map State: IsUnMapped"; do
    ((SECONDS < deadline)) || e2e_fail "window $window was not minimised"
    sleep 0.1
  done
}

# e2e_send_key_down WINDOW KEY / e2e_send_key_up WINDOW KEY: a key pressed or let go in WINDOW itself, whatever
# window has the focus (xdotool's --window sends the key events to that window alone).
e2e_send_key_down() { xdotool keydown --window "$1" "$2"; }
e2e_send_key_up() { xdotool keyup --window "$1" "$2"; }

# e2e_wait_shot WINDOW NAME REFERENCE same|other [SECONDS]: captures the window until it shows the same frame as
# the shot REFERENCE, or another one, and prints the path of that shot; fails after SECONDS (default 10).
e2e_wait_shot() {
  local window=$1 name=$2 reference=$3 want=$4 seconds=${5:-10} shot
  local deadline=$((SECONDS + seconds))
  while :; do
    shot=$(e2e_capture "$window" "$name")
    if e2e_same_shot "$reference" "$shot"; then
      [[ $want == same ]] && break
    elif [[ $want == other ]]; then
      break
    fi
    if ((SECONDS >= deadline)); then
      [[ $want == same ]] && e2e_fail "$name: the window did not show $(basename "$reference") again within ${seconds}s"
      e2e_fail "$name: the window still showed $(basename "$reference") after ${seconds}s"
    fi
    sleep 0.1
  done
  echo "$shot"
}

# e2e_stays_shot WINDOW NAME REFERENCE SECONDS: captures the window for SECONDS and fails as soon as it shows
# another frame than the shot REFERENCE.
e2e_stays_shot() {
  local window=$1 name=$2 reference=$3 seconds=$4 shot
  local deadline=$((SECONDS + seconds))
  while ((SECONDS < deadline)); do
    shot=$(e2e_capture "$window" "$name")
    e2e_same_shot "$reference" "$shot" || e2e_fail "$name: the window changed (see $shot)"
    sleep 0.1
  done
}

# e2e_kill_display: the X server goes at once, as when it crashes (SIGKILL); a Wayland compositor running
# on it goes with it. e2e_start_display starts a new one.
e2e_kill_display() {
  [[ -n "$E2E_XVFB_PID" ]] || return 0
  kill -KILL "$E2E_XVFB_PID" 2>/dev/null || true
  wait "$E2E_XVFB_PID" 2>/dev/null || true
  E2E_XVFB_PID=
}

# e2e_wait_exit_ms PID MS: waits up to MS milliseconds for the process to end, leaving its exit code in
# E2E_EXIT_CODE and the milliseconds it took in E2E_EXIT_MS. A process still running then is killed and
# the test fails.
e2e_wait_exit_ms() {
  local pid=$1 limit=$2 started now
  started=$(date +%s%N)
  while kill -0 "$pid" 2>/dev/null; do
    now=$(date +%s%N)
    if (((now - started) / 1000000 > limit)); then
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      e2e_fail "process $pid still ran ${limit} ms later"
    fi
    sleep 0.02
  done
  E2E_EXIT_MS=$((($(date +%s%N) - started) / 1000000))
  E2E_EXIT_CODE=0
  wait "$pid" || E2E_EXIT_CODE=$?
}

# ---- Wayland: weston nested in the Xvfb display, on its X11 backend ------------------------------------
E2E_WESTON_PID=
E2E_WESTON_WINDOW=

# e2e_start_weston [WIDTHxHEIGHT]: starts weston (default 1024x768) in the display, exports
# WAYLAND_DISPLAY and SDL_VIDEODRIVER=wayland for the programs started after it, and leaves the X window
# that shows its output in E2E_WESTON_WINDOW: screenshots of it show what the clients draw, and keys sent
# to it reach the client that has the focus.
e2e_start_weston() {
  local size=${1:-1024x768} socket tries=0
  socket="wayland-e2e-$$-$RANDOM"
  weston --backend=x11-backend.so --use-pixman --socket="$socket" --width="${size%x*}" --height="${size#*x}" \
    --idle-time=0 --no-config >"$E2E_WORK/weston.log" 2>&1 &
  E2E_WESTON_PID=$!
  E2E_PIDS+=("$E2E_WESTON_PID")
  while [[ ! -S "$XDG_RUNTIME_DIR/$socket" ]] || [[ -z "$(xdotool search --classname weston 2>/dev/null)" ]]; do
    kill -0 "$E2E_WESTON_PID" 2>/dev/null || e2e_fail "weston did not start: $(cat "$E2E_WORK/weston.log")"
    ((++tries > 200)) && e2e_fail "weston gave no socket or window"
    sleep 0.05
  done
  E2E_WESTON_WINDOW=$(xdotool search --classname weston | head -n 1)
  # Clients start once the shell has drawn its panel and background, and with the keyboard already on
  # weston's window: a window that came first, or a focus that moves later, can lose its keyboard.
  local shot
  tries=0
  while :; do
    shot=$(e2e_capture "$E2E_WESTON_WINDOW" weston-ready)
    [[ "$(e2e_pixel "$shot" 500 5)" != 000000 && "$(e2e_pixel "$shot" 500 40)" != 000000 ]] && break
    ((++tries > 100)) && e2e_fail "weston's shell did not show"
    sleep 0.1
  done
  xdotool windowfocus --sync "$E2E_WESTON_WINDOW"
  export WAYLAND_DISPLAY=$socket
  export SDL_VIDEODRIVER=wayland
  e2e_log "weston on $WAYLAND_DISPLAY, window $E2E_WESTON_WINDOW"
}

# e2e_kill_weston: the compositor goes at once (SIGKILL).
e2e_kill_weston() {
  [[ -n "$E2E_WESTON_PID" ]] || return 0
  kill -KILL "$E2E_WESTON_PID" 2>/dev/null || true
  wait "$E2E_WESTON_PID" 2>/dev/null || true
  E2E_WESTON_PID=
}

# e2e_find PICTURE SHOT [TOLERANCE [PERCENT]]: prints "X Y" where PICTURE (any format, its transparent parts
# taken as black) shows in SHOT, or nothing; see find_picture.cpp.
e2e_find() {
  local picture=$1 shot=$2
  convert "$picture" -background black -flatten -alpha off -depth 8 "ppm:$E2E_WORK/.picture.ppm"
  convert "$shot" -alpha off -depth 8 "ppm:$E2E_WORK/.shot.ppm"
  "${E2E_FIND_PICTURE:?E2E_FIND_PICTURE is not set}" "$E2E_WORK/.shot.ppm" "$E2E_WORK/.picture.ppm" "${@:3}" || true
}

# e2e_wait_for_picture WINDOW NAME PICTURE [SECONDS [TOLERANCE [PERCENT]]]: captures WINDOW until PICTURE
# shows in it; prints where, and leaves the capture in $E2E_WORK/NAME.png.
e2e_wait_for_picture() {
  local window=$1 name=$2 picture=$3 seconds=${4:-15} shot found
  local deadline=$((SECONDS + seconds))
  while :; do
    shot=$(e2e_capture "$window" "$name")
    found=$(e2e_find "$picture" "$shot" "${@:5}")
    if [[ -n "$found" ]]; then
      echo "$found"
      return 0
    fi
    ((SECONDS < deadline)) || e2e_fail "$name: $(basename "$picture") did not show within ${seconds}s"
    sleep 0.2
  done
}

# e2e_expect_lost_display NAME PID: after the display went away, the program ends within a second, with a
# status other than 0 and one line on standard error ($E2E_WORK/NAME.err).
e2e_expect_lost_display() {
  local name=$1 pid=$2 lines
  e2e_wait_exit_ms "$pid" 1000
  ((E2E_EXIT_CODE != 0)) || e2e_fail "$name: the program ended with 0 when its display was lost"
  lines=$(wc -l <"$E2E_WORK/$name.err")
  ((lines == 1)) || e2e_fail "$name: $lines lines on standard error: $(cat "$E2E_WORK/$name.err")"
  e2e_log "$name: ended $E2E_EXIT_MS ms after its display, with $E2E_EXIT_CODE: $(cat "$E2E_WORK/$name.err")"
}
