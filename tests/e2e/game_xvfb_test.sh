#!/usr/bin/env bash
# Starts the real game under Xvfb as a user would and checks what reaches the screen.
#   game_xvfb_test.sh CASE GAME REGTOOL SHOTS_DIR
# CASE: window | second-copy | hiscore | dialog-hints | screen-check | scaling. Screenshots and
# the game's output go to SHOTS_DIR/CASE. Every wait is bounded; every process started here is
# ended on exit.
set -euo pipefail
# shellcheck source=../lib/xvfb.sh
source "$(dirname "$0")/../lib/xvfb.sh"

if [ $# -ne 4 ]; then
  echo "usage: $0 window|second-copy|hiscore|dialog-hints|screen-check|scaling GAME REGTOOL SHOTS_DIR" >&2
  exit 2
fi
case_name="$1"
game="$(realpath "$2")"
regtool="$(realpath "$3")"
if [ "${ZELMO_E2E_INSIDE:-}" = 1 ]; then
  shots="$4"
else
  mkdir -p "$4/$case_name"
  shots="$(realpath "$4/$case_name")"
  rm -f "$shots"/*.png "$shots"/*.log
fi

export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER

make_work

fail() {
  echo "FAIL [$case_name]: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then
    local pid
    for pid in "${started[@]}"; do
      kill -0 "$pid" 2>/dev/null && echo "process $pid still runs" >&2
    done
    xwininfo -root -tree >&2 || true
    tail -n 20 "$shots"/*.log >&2 || true
  fi
  exit 1
}

# Fresh, private folders for the registry, the runtime folder and the window registrations.
fresh_env() {
  rm -rf "$work/env"
  mkdir -p "$work/env/registry" "$work/env/runtime" "$work/env/windows"
  chmod 700 "$work/env/runtime" "$work/env/windows"
  export ZELMO_REGISTRY_DIR="$work/env/registry"
  export XDG_RUNTIME_DIR="$work/env/runtime"
  export ZELMO_WINDOWS_DIR="$work/env/windows"
}

# start_game NAME [VARIABLE=VALUE...]: starts the game in the background with the variables
# added to its environment; its id goes to game_pid, its output to SHOTS/NAME.log.
start_game() {
  env "${@:2}" "$game" >"$shots/$1.log" 2>&1 &
  game_pid=$!
  started+=("$game_pid")
}

# Waits up to $2 seconds for a mapped window titled $1; its id goes to window_id.
wait_window() { await "$2" find_window "$1"; }

# Geometry of a window as "X Y W H" (absolute upper-left corner and size).
geometry_of() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print x, y, w, h }'
}

# Whether window $1 asks the window manager for no decorations (Motif hints: the decorations
# flag set, no decorations).
no_decorations() {
  local hints
  hints="$(xprop -id "$1" _MOTIF_WM_HINTS)"
  [[ "$hints" =~ =\ (0x[0-9a-f]+),\ 0x[0-9a-f]+,\ (0x[0-9a-f]+) ]] || return 1
  (( (BASH_REMATCH[1] & 2) != 0 && BASH_REMATCH[2] == 0 ))
}

case_window() {
  fresh_env
  start_game window
  wait_window "ゼルモ団" 20 || fail "no main window appeared"
  local first_seen
  first_seen=$(now_ms)

  # The title line shows for 40 ticks (1.2 s) from the first frame.
  local i=0 seen_title=0
  while [ $(($(now_ms) - first_seen)) -lt 6000 ]; do
    i=$((i + 1))
    shot "title-$i"
    if [ "$(pixels "title-$i" "$title_area" red)" -gt 50 ]; then
      seen_title=1
      cp "$shots/title-$i.png" "$shots/title.png"
      break
    fi
  done
  [ "$seen_title" -eq 1 ] || fail "the red title line never showed in $title_area"
  [ "$(pixels title "$life_area" green)" -gt 0 ] || fail "no life line beside the title"

  read -r x y w h <<<"$(geometry_of "$window_id")"
  [ "$x $y $w $h" = "0 0 1024 768" ] || fail "main window at $x,$y ${w}x$h, not the whole screen"
  no_decorations "$window_id" || fail "the window asks for decorations: $(xprop -id "$window_id" _MOTIF_WM_HINTS)"

  wait_stopped_field 10 stopped || fail "the title did not give way to the status lines"
  [ "$(pixels stopped "$category_area" green)" -gt 0 ] || fail "no category caption at (20, 20)"
  [ "$(pixels stopped "$hiscore_area" green)" -gt 0 ] || fail "no high-score line at (432, 20)"
  [ "$(pixels stopped 400x200+300+300 black)" -eq 80000 ] || fail "the field is not black"
  [ "$(pixels stopped 10x10+270+745 blue)" -eq 100 ] || fail "no navy bar at the bottom"
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
}

case_second_copy() {
  fresh_env
  # The registrations' default place: the runtime folder.
  unset ZELMO_WINDOWS_DIR
  start_game first
  local first=$game_pid
  wait_window "ゼルモ団" 20 || fail "no main window appeared"
  local before
  before="$(xwininfo -root -children | grep -c '^ *0x')"

  local t0
  t0=$(now_ms)
  start_game second
  wait_exit "$game_pid" 3 || fail "the second copy still runs after 3 s"
  [ "$exit_status" -eq 0 ] || fail "the second copy ended with status $exit_status"
  echo "second copy ended after $(($(now_ms) - t0)) ms"
  shot both
  [ "$(windows_named "ゼルモ団" | wc -l)" -eq 1 ] || fail "more than one main window"
  [ "$(xwininfo -root -children | grep -c '^ *0x')" -eq "$before" ] ||
    fail "the second copy left a window"
  kill -0 "$first" 2>/dev/null || fail "the first copy ended"

  # A copy that is killed leaves nothing that blocks the next start.
  kill -KILL "$first"
  wait "$first" 2>/dev/null || true
  wait_window_gone 10 || fail "the killed copy's window stayed"
  start_game after-kill
  wait_window "ゼルモ団" 20 || fail "no main window after the first copy was killed"
  wait_stopped_field 10 after-kill || fail "the new copy shows no status lines"
}

no_main_window() { [ -z "$(windows_named "ゼルモ団")" ]; }

# Waits up to $1 seconds until no main window is mapped.
wait_window_gone() { await "$1" no_main_window; }

# Runs the game until the stopped field shows, shot NAME is $1, then ends it.
stopped_field_of() {
  start_game "$1"
  wait_window "ゼルモ団" 20 || fail "no main window appeared ($1)"
  wait_stopped_field 10 "$1" || fail "no stopped field ($1)"
  kill -TERM "$game_pid"
  wait_exit "$game_pid" 10 || fail "the game did not end on SIGTERM"
  wait_window_gone 10 || fail "the window stayed after the game ended"
}

case_hiscore() {
  fresh_env
  stopped_field_of hiscore-none
  local none
  none=$(columns hiscore-none "$hiscore_area" green)

  fresh_env
  "$regtool" set HKCU 'Software\zelmo_dan' HiScoreRomajiKiso dword 1234
  [ "$("$regtool" get HKCU 'Software\zelmo_dan' HiScoreRomajiKiso)" = "REG_DWORD 1234" ] ||
    fail "regtool did not store the value"
  stopped_field_of hiscore-1234
  local set
  set=$(columns hiscore-1234 "$hiscore_area" green)

  echo "green columns of the high-score line: $none without data, $set with 1234"
  [ "$none" -gt 0 ] || fail "no high-score line without registry data"
  [ "$set" -gt "$none" ] || fail "the high score 1234 is not wider than 0 ($set vs $none columns)"
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# The settings dialog: the mapped window titled "ゼルモ団" that is 708 x 497; its id goes to
# dialog_id.
find_dialog() {
  local id w h
  dialog_id=""
  for id in $(windows_named "ゼルモ団"); do
    read -r _ _ w h <<<"$(geometry_of "$id")"
    if [ "$w $h" = "708 497" ]; then
      dialog_id=$id
      return 0
    fi
  done
  return 1
}

no_dialog() { ! find_dialog; }

# The settings button's centre on a 1024 x 768 screen.
settings_button=(810 733)

# Under openbox: the settings dialog asks for a fixed window with a title and no buttons, and a
# close the window manager still offers is handled as OK.
case_dialog_hints() {
  fresh_env
  openbox --sm-disable >"$shots/openbox.log" 2>&1 &
  started+=("$!")
  await 20 wm_running || fail "openbox did not start"
  start_game dialog-hints
  wait_window "ゼルモ団" 20 || fail "no main window appeared"
  wait_stopped_field 10 dialog-stopped || fail "no stopped field"
  xdotool mousemove "${settings_button[@]}" click 1
  await 10 find_dialog || fail "the settings dialog did not open"
  shot dialog-open

  # Motif hints (flags, functions, decorations, ...): the functions are given (flag 1) and are
  # moving and resizing (4, 2) only, without minimise (8), maximise (16) or close (32).
  local hints
  hints="$(xprop -id "$dialog_id" _MOTIF_WM_HINTS)"
  [[ "$hints" =~ =\ (0x[0-9a-f]+),\ (0x[0-9a-f]+), ]] || fail "no Motif hints: $hints"
  local flags=$((BASH_REMATCH[1])) functions=$((BASH_REMATCH[2]))
  (( (flags & 1) != 0 && (functions & ~6) == 0 )) ||
    fail "the dialog allows more than moving: $hints"
  local sizes
  sizes="$(xprop -id "$dialog_id" WM_NORMAL_HINTS)"
  grep -q "minimum size: 708 by 497" <<<"$sizes" && grep -q "maximum size: 708 by 497" <<<"$sizes" ||
    fail "the dialog's size is not fixed: $sizes"
  # What openbox grants in the end: no minimising (which took the full-screen game with it), no
  # maximising and no resizing; it keeps its close box whatever a client asks.
  local actions
  actions="$(xprop -id "$dialog_id" _NET_WM_ALLOWED_ACTIONS)"
  ! grep -Eq '_NET_WM_ACTION_(MINIMIZE|MAXIMIZE|RESIZE)' <<<"$actions" ||
    fail "openbox may minimise, maximise or resize the dialog: $actions"

  # The window manager's close (openbox: Alt+F4) hands over as OK: the dialog goes, the game
  # goes on and the dialog opens again.
  xdotool windowactivate --sync "$dialog_id" key alt+F4
  await 10 no_dialog || fail "the window manager's close left the dialog open"
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended with the dialog"
  find_window "ゼルモ団" || fail "the main window went with the dialog"
  xdotool mousemove "${settings_button[@]}" click 1
  await 10 find_dialog || fail "the settings dialog did not open a second time"
}

# Under a screen of $1 x $2: the game either runs full screen or shows the message and ends.
screen_case() {
  local sw=$1 sh=$2
  fresh_env
  start_game "screen-${sw}x$sh"
  if [ "$3" = runs ]; then
    wait_window "ゼルモ団" 20 || fail "no main window at ${sw}x$sh"
    wait_stopped_field_any 10 "screen-${sw}x$sh" || fail "nothing drawn at ${sw}x$sh"
    read -r x y w h <<<"$(geometry_of "$window_id")"
    [ "$x $y $w $h" = "0 0 $sw $sh" ] || fail "main window at $x,$y ${w}x$h on a ${sw}x$sh screen"
    [ -z "$(windows_named "メッセージ")" ] || fail "a message at ${sw}x$sh"
    return 0
  fi
  wait_window "メッセージ" 20 || fail "no message box at ${sw}x$sh"
  local box=$window_id
  shot "screen-${sw}x$sh"
  read -r x y w h <<<"$(geometry_of "$box")"
  { [ "$w" -lt "$sw" ] && [ "$h" -lt "$sh" ]; } || fail "the message box is ${w}x$h"
  [ -z "$(windows_named "ゼルモ団")" ] || fail "a main window beside the message at ${sw}x$sh"
  ! xwininfo -root -children | grep -q " ${sw}x$sh+0+0 " || fail "a full-screen window at ${sw}x$sh"
  [ "$(xwininfo -root -children | grep -c "\"メッセージ\"")" -eq 1 ] || fail "not one message box"
  xdotool windowfocus "$box" key Return
  wait_exit "$game_pid" 10 || fail "the game still runs after the message was closed"
  [ "$exit_status" -eq 0 ] || fail "ended with status $exit_status after the message"
  [ -z "$(ls -A "$ZELMO_REGISTRY_DIR")" ] || fail "the registry was touched before the check"
}

# Whether shot NAME ($1), taken now, shows red in the rectangle $2, where only the title is red.
red_shown() {
  shot "$1"
  [ "$(convert "$shots/$1.png" -crop "$2" +repage -format '%[fx:maxima.r>0.7]' info:)" = 1 ]
}

red_gone() { ! red_shown "$@"; }

# Whether a second window titled "ゼルモ団", the dialog beside main window $window_id, is
# mapped; its id goes to dialog_id.
dialog_shown() {
  dialog_id="$(windows_named "ゼルモ団" | grep -v -x "$window_id" | head -n 1)"
  [ -n "$dialog_id" ]
}

# Whether the dialog's picture, shot NAME ($1), is drawn and the same as when last looked at.
dialog_settled() {
  local previous="$shots/$1.previous.png"
  [ -e "$shots/$1.png" ] && mv "$shots/$1.png" "$previous"
  import -window "$dialog_id" "$shots/$1.png" 2>/dev/null || return 1
  [ -e "$previous" ] && [ "$(compare -metric AE "$shots/$1.png" "$previous" null: 2>&1)" = 0 ]
}

# scaling_case DPI NAME [VARIABLE=VALUE...]: the game on a desktop of DPI dots per inch (Xft.dpi)
# with the variables in its environment; shots are named NAME. Whatever scaling the desktop
# asks for, it works in the device pixels of the 1920 x 1080 screen: the window covers the
# screen, the bar is its bottom 71 rows and the title starts at its label's place, (751, 461).
# Only the 28-point title follows the dots per inch, in characters of 28 x DPI / 72 pixels.
# The settings dialog, opened once the title has gone, is shot as NAME-dialog.
scaling_case() {
  local dpi=$1 name=$2
  shift 2
  fresh_env
  echo "Xft.dpi: $dpi" | xrdb -merge
  start_game "$name" "$@"
  wait_window "ゼルモ団" 20 || fail "no main window ($name)"
  local area=1220x240+700+400 size=$(((28 * dpi + 36) / 72))
  await 6 red_shown "$name" "$area" || fail "the red title never showed in $area ($name)"

  read -r x y w h <<<"$(geometry_of "$window_id")"
  [ "$x $y $w $h" = "0 0 1920 1080" ] || fail "main window at $x,$y ${w}x$h ($name)"
  local column left top right bottom
  for column in 275 1770; do
    read -r _ _ _ _ _ bottom <<<"$(count_colour "$name" "1x200+$column+880" black)"
    [ "$bottom" -eq $((1009 - 880 - 1)) ] ||
      fail "the bar at x $column starts at row $((880 + bottom + 1)), not 1009 ($name)"
    [ "$(pixels "$name" "1x71+$column+1009" black)" -eq 0 ] ||
      fail "black in the bar at x $column ($name)"
  done

  read -r _ _ left top right bottom <<<"$(count_colour "$name" "$area" red)"
  left=$((700 + left)) top=$((400 + top)) right=$((700 + right)) bottom=$((400 + bottom))
  echo "$name: the title's red ink spans ($left, $top) to ($right, $bottom), characters of $size px"
  { [ "$left" -ge 751 ] && [ "$left" -le $((751 + size / 8)) ]; } ||
    fail "the title starts at x $left, not at 751 ($name)"
  { [ "$top" -ge 461 ] && [ "$top" -le $((461 + size / 4)) ]; } ||
    fail "the title starts at y $top, not at 461 ($name)"
  local height=$((bottom - top + 1))
  { [ $((height * 10)) -ge $((size * 8)) ] && [ "$height" -le "$size" ]; } ||
    fail "the title is $height px high, not of $size px characters ($name)"

  await 10 red_gone "$name-stopped" "$area" || fail "the title stayed ($name)"
  xdotool mousemove $((1920 - 264 + 50)) $((1080 - 52 + 17)) click 1
  await 10 dialog_shown || fail "the settings button opened no dialog ($name)"
  rm -f "$shots/$name-dialog.png"
  await 10 dialog_settled "$name-dialog" || fail "the dialog was not drawn ($name)"
  rm -f "$shots/$name-dialog.previous.png"
  kill -TERM "$game_pid"
  wait_exit "$game_pid" 10 || fail "the game did not end on SIGTERM ($name)"
  wait_window_gone 10 || fail "the window stayed after the game ended ($name)"
}

# Whether shot NAME ($1), taken now, shows the status lines of any screen size: the category
# caption at (20, 20).
any_stopped_field_shown() {
  shot "$1"
  [ "$(pixels "$1" "$category_area" green)" -gt 0 ]
}

wait_stopped_field_any() { await "$1" any_stopped_field_shown "$2"; }

# Runs case $2 inside an X server with a screen of $1.
run_case() {
  under_xvfb "$1" env ZELMO_E2E_INSIDE=1 bash "$0" "$2" "$game" "$regtool" "$shots"
}

if [ "${ZELMO_E2E_INSIDE:-}" = 1 ]; then
  case "$case_name" in
    window) case_window ;;
    second-copy) case_second_copy ;;
    hiscore) case_hiscore ;;
    dialog-hints) case_dialog_hints ;;
    screen-800x600) screen_case 800 600 runs ;;
    screen-799x600) screen_case 799 600 message ;;
    screen-800x599) screen_case 800 599 message ;;
    scaling-96) scaling_case 96 dpi-96 ;;
    scaling-144) scaling_case 144 dpi-144 ;;
    scaling-192) scaling_case 192 dpi-192 ;;
    scaling-factors)
      scaling_case 96 scale-factor-2 QT_SCALE_FACTOR=2
      scaling_case 96 screen-scale-factors-2 QT_SCREEN_SCALE_FACTORS=2
      ;;
    *) fail "unknown case" ;;
  esac
  echo "PASS [$case_name]"
  exit 0
fi

case "$case_name" in
  window | second-copy | hiscore | dialog-hints) run_case 1024x768x24 "$case_name" ;;
  screen-check)
    run_case 800x600x24 screen-800x600
    run_case 799x600x24 screen-799x600
    run_case 800x599x24 screen-800x599
    ;;
  scaling)
    for variant in 96 144 192 factors; do run_case 1920x1080x24 "scaling-$variant"; done
    # The dialog is a pixel layout: the same picture whatever scaling the desktop asks for.
    for other in dpi-144 dpi-192 scale-factor-2 screen-scale-factors-2; do
      differ="$(compare -metric AE "$shots"/{dpi-96,"$other"}-dialog.png null: 2>&1)" || true
      if [ "$differ" != 0 ]; then
        echo "FAIL [scaling]: the dialog of $other differs from the one at 96 dpi in $differ" \
          "pixels" >&2
        exit 1
      fi
    done
    ;;
  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
