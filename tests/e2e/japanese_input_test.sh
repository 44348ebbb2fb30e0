#!/usr/bin/env bash
# Types Japanese into the real game through a real input method, as a player would: fcitx5 with
# mozc under Xvfb in a private D-Bus session, run as an unprivileged user (the mozc server ends at
# once when started as root, and keys then arrive as plain letters).
#   japanese_input_test.sh GAME STORE_HELPER REGTOOL SHOTS_DIR
# First game: the kanji category chosen in the settings dialog, its first level, table order
# (random order switched off); "ichi", Space, Space (the second candidate, 一), Enter commits,
# Enter shoots the first target 一: a hit raises the score. Second game: mozc in half-width
# katakana mode, the kana drill's first level; "hakisi" gives ﾊｷｼ, Enter commits, Enter shoots:
# a hit. Both games end with End; their records must show one hit and no miss each.
# Screenshots and the logs go to SHOTS_DIR/japanese-input.
set -euo pipefail
tests="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=../lib/xvfb.sh
source "$tests/lib/xvfb.sh"

fail() {
  echo "FAIL [japanese-input]: $*" >&2
  exit 1
}

# ---- As the player, inside the display server and the D-Bus session.

fcitx_on_bus() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q 'boolean true'
}

fcitx_call() { # METHOD ARGUMENT...: a call to fcitx5's controller, waiting for its reply
  dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 /controller \
    "org.fcitx.Fcitx.Controller1.$1" "${@:2}" >/dev/null
}

# fcitx5-remote prints 0 while no input context has the focus, 1 while the focused one types
# plain keys and 2 while its input method is on.
input_focused() { [ "$(fcitx5-remote)" != 0 ]; }
mozc_on() { [ "$(fcitx5-remote)" = 2 ] && [ "$(fcitx5-remote -n)" = mozc ]; }

# Switches the answer box to Japanese input with fcitx5's trigger key, as a player does. On a
# busy machine the first press can reach the window before its input context has the focus in
# fcitx5, and then it switches nothing: press again while the input method stays off, as a player
# would.
japanese_input() {
  local attempt
  await 30 input_focused || fail "the answer box has no input context of fcitx5"
  for attempt in 1 2 3 4 5 6; do
    if mozc_on; then return 0; fi
    if [ "$(fcitx5-remote)" = 1 ]; then xdotool key ctrl+space; fi
    if await 5 mozc_on 2>/dev/null; then return 0; fi
    echo "japanese-input: mozc not on after ctrl+space (press $attempt)" >&2
  done
  fail "mozc did not switch on (state $(fcitx5-remote), $(fcitx5-remote -n))"
}

# The candidate window of fcitx5 is mapped once mozc composes what was typed.
composing() {
  local id
  id="$(xdotool search --onlyvisible --name '^Fcitx5 Input Window$' 2>/dev/null | head -n 1)"
  [ -n "$id" ] && [ "$(xwininfo -id "$id" | awk '/^ *Width:/ { print $NF }')" -gt 1 ]
}
not_composing() { ! composing; }

# The dialog shares the main window's title; it is the window of the dialog's size.
find_dialog() {
  local id
  dialog_id=""
  for id in $(windows_named "ゼルモ団"); do
    if xwininfo -id "$id" | grep -q '^ *Width: 708$'; then dialog_id="$id"; fi
  done
  [ -n "$dialog_id" ]
}
no_dialog() { ! find_dialog; }

# Points of the game's 1024 x 768 screen: the buttons' centres, and within the settings dialog
# the cells of the category items in the second row (left column 基礎 カナ入力, right column
# 漢字・熟語・慣用句・ことわざ・百人一首), the random-order check box and OK (page 0 lies 29
# pixels below the dialog's top, under the tabs).
start_button=(86 733)
end_button=(214 733)
settings_button=(810 733)
kana_item=(100 118)
kanji_item=(450 118)
random_order_box=(510 393)
ok_button=(608 477)

click_at() { xdotool mousemove "$1" "$2" click 1; }
click_in_dialog() { xdotool mousemove --window "$dialog_id" "$1" "$2" click 1; }

green_columns() { # SHOT AREA
  shot "$1"
  columns "$1" "$2" green
}
caption_changed() { [ "$(green_columns caption 400x16+20+20)" != "$caption_before" ]; }
score_raised() { [ "$(green_columns score "$score_area")" -gt "$score_before" ]; }

# play NAME X Y UNTICK-RANDOM KEYS...: one game: the category item at X, Y chosen in the dialog
# (and the random order switched off when UNTICK-RANDOM is 1), Start, Japanese input on, KEYS
# typed (words for xdotool type, or +KEY for a key), until the score rises; then End.
play() {
  local name="$1" item_x="$2" item_y="$3" untick="$4"
  shift 4
  "$game" >"$shots/$name.log" 2>&1 &
  local pid=$!
  started+=("$pid")
  await 30 find_window "ゼルモ団" || fail "$name: no main window"
  wait_stopped_field 30 "$name-stopped" || fail "$name: the title did not give way"
  caption_before="$(green_columns caption 400x16+20+20)"

  click_at "${settings_button[@]}"
  await 30 find_dialog || fail "$name: the settings dialog did not open"
  click_in_dialog "$item_x" "$item_y"
  if [ "$untick" = 1 ]; then click_in_dialog "${random_order_box[@]}"; fi
  shot "$name-dialog"
  click_in_dialog "${ok_button[@]}"
  await 30 no_dialog || fail "$name: the dialog did not close"
  await 30 caption_changed || fail "$name: the category caption did not change"

  click_at "${start_button[@]}"
  japanese_input
  score_before="$(green_columns "$name-start" "$score_area")"
  local key word
  for key in "$@"; do
    case "$key" in
      +*) xdotool key "${key#+}" ;;
      *)
        word="$key"
        xdotool type --delay 30 "$word"
        await 30 composing || fail "$name: mozc composes nothing for \"$word\""
        ;;
    esac
  done
  await 30 not_composing || fail "$name: the conversion was not committed"
  await 30 score_raised || fail "$name: no hit (the score did not rise); see $name-*.png"
  shot "$name-hit"

  click_at "${end_button[@]}"
  wait_exit "$pid" 30 || fail "$name: the game did not end on End"
  [ "$exit_status" = 0 ] || fail "$name: the game ended with status $exit_status"
  if grep -E -q 'ERROR: AddressSanitizer|runtime error:' "$shots/$name.log"; then
    fail "$name: a sanitizer report, see $name.log"
  fi
}

if [ "${1:-}" = --play ]; then
  work="$2" game="$2/zelmo_dan" shots="$2/shots"
  export QT_QPA_PLATFORM=xcb QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
  fcitx5 >"$shots/fcitx5.log" 2>&1 &
  started+=($!)
  await 30 fcitx_on_bus || fail "fcitx5 did not come onto the session bus"

  play kanji "${kanji_item[@]}" 1 ichi +space +space +Return +Return

  # mozc starts every new input context in the mode its configuration names.
  echo 'InitialMode=Half Katakana' >"$HOME/.config/fcitx5/conf/mozc.conf"
  fcitx_call ReloadAddonConfig string:mozc
  play kana "${kana_item[@]}" 0 hakisi +Return +Return
  exit 0
fi

if [ "${1:-}" = --session ]; then
  under_xvfb 1024x768x24 bash "$0" --play "$2"
  exit
fi

# ---- The test itself: a private copy of everything the player's processes read, then the
# records of both games.

if [ $# -ne 4 ]; then
  echo "usage: $0 GAME STORE_HELPER REGTOOL SHOTS_DIR" >&2
  exit 2
fi
game="$(realpath "$1")" store_helper="$(realpath "$2")" regtool="$(realpath "$3")"
kept="$4/japanese-input"
for tool in fcitx5 fcitx5-remote dbus-run-session dbus-send; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done

make_work
mkdir -p "$work/tests/e2e" "$work/tests/lib" "$work/shots" "$work/registry" "$work/windows" \
  "$work/runtime" "$work/home/.config/fcitx5/conf" "$kept"
rm -f "$kept"/*.png "$kept"/*.log
cp "$0" "$work/tests/e2e/"
cp "$tests/lib/xvfb.sh" "$work/tests/lib/"
cp "$game" "$work/zelmo_dan"
# Japanese input is mozc, after the plain US layout, switched on and off by the trigger key for
# all windows at once.
cat >"$work/home/.config/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
EOF
cat >"$work/home/.config/fcitx5/config" <<'EOF'
[Behavior]
ShareInputState=All
EOF
chmod 700 "$work/runtime"

as_player=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || fail "setpriv is missing"
  chown -R 65534:65534 "$work"
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

# The mozc server outlives fcitx5: every process of the player's session (all of them carry the
# private HOME) is ended by its id; the screenshots and logs are kept.
end_session() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    if grep -qzxF "HOME=$work/home" "$environ" 2>/dev/null; then
      pid="${environ#/proc/}"
      kill -KILL "${pid%/environ}" 2>/dev/null || true
    fi
  done
  cp "$work/shots"/* "$kept/" 2>/dev/null || true
  end_started
}
trap end_session EXIT

"${as_player[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" \
  XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
  ZELMO_REGISTRY_DIR="$work/registry" ZELMO_WINDOWS_DIR="$work/windows" \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
  dbus-run-session -- bash "$work/tests/e2e/$(basename "$0")" --session "$work"

export ZELMO_REGISTRY_DIR="$work/registry"
kanji="$("$store_helper" show 9)" kana="$("$store_helper" show 1)"
echo "records: kanji $kanji; kana $kana"
read -r best hits misses _ <<<"$kanji"
[ "$best $hits $misses" = "45 1 0" ] || fail "the kanji game's record is $kanji, not 45 1 0"
read -r best hits misses _ <<<"$kana"
[ "$best $hits $misses" = "45 1 0" ] || fail "the kana game's record is $kana, not 45 1 0"
order="$("$regtool" get HKCU 'Software\zelmo_dan' ArrayJyunban)"
[ "$order" = "REG_SZ 0" ] || fail "random order is still on: $order"
echo "PASS [japanese-input]"
