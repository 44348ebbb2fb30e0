#!/usr/bin/env bash
# Runs the real Unzelmo under Xvfb, as an unprivileged user (nobody when run as root), on an
# installation with a read-only subfolder: a click on "は　い", the message box naming the folder
# (its text copied from the box with the keyboard), Return on it, the completion, then Return
# closes the window with exit 0; the rest of the installation is gone.
#   unzelmo_failure_under_xvfb.sh <Unzelmo> <unzelmo_test_helper> <folder for the screenshots>
set -euo pipefail
# shellcheck source=../lib/xvfb.sh
source "$(dirname "$0")/../lib/xvfb.sh"
# xdotool matches the Japanese window names only in a UTF-8 locale.
export LC_ALL=C.UTF-8

if [ "${1:-}" != "--inside" ]; then
  unzelmo="$1" helper="$2" shots="$3"
  private_home
  export XDG_RUNTIME_DIR="$work/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  mkdir -p "$shots"
  "$helper" install "$work"
  locked="$work/apps/zelmo_dan/data/deeper"
  as_user=()
  if [ "$(id -u)" = 0 ]; then
    chown -R 65534:65534 "$work"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  chmod 555 "$locked"
  unset QT_QPA_PLATFORM
  under_xvfb 1024x768x24 "$0" --inside "$unzelmo" "$helper" "$shots" "$work" "${as_user[@]}"
  chmod 755 "$locked"
  presence="$("$helper" presence "$work")"
  echo "after the removal: $presence"
  expected="settings key 0, desktop shortcut 0, programs shortcut 0, folder 1, uninstall entry 0, neighbours intact 1"
  [ "$presence" = "$expected" ]
  [ -f "$locked/kanji.txt" ]
  exit 0
fi

unzelmo="$2" helper="$3" shots="$4" work="$5"
shift 5
caption="ゼルモ団 のアンインストール"
box_caption="フォルダの削除エラー"
folder="$work/apps/zelmo_dan"

# The program's user reads the display's key from a copy of its own.
cp "$XAUTHORITY" "$work/Xauthority"
chown --reference="$work" "$work/Xauthority"
XAUTHORITY="$work/Xauthority" "$@" "$unzelmo" &
pid=$!
started+=("$pid")
await 10 find_window "$caption"
window="$window_id"
window_drawn() { import -window "$window" "$work/now.png" 2>/dev/null; }
await 10 window_drawn

xdotool mousemove --window "$window" 248 144 click 1
await 10 find_window "$box_caption"
box="$window_id"
box_drawn() { import -window "$box" "$work/box.png" 2>/dev/null; }
await 10 box_drawn
import -window root "$shots/unzelmo_failure_message.png"

# A click on the text, then Ctrl+A and Ctrl+C put the box's text on the clipboard.
xdotool mousemove --window "$box" 40 30 click 1
xdotool key ctrl+a ctrl+c
text="$("$helper" clipboard)"
echo "the message box says: $text"
[[ "$text" == "フォルダ「$folder」を削除できませんでした。"* ]]
[[ "$text" == *"「$folder/data/deeper/kanji.txt」: Permission denied" ]]

xdotool key Return
box_closed() { ! find_window "$box_caption"; }
await 10 box_closed

# The progress bar's last pixels take the highlight colour only once the bar is full.
bar_is_full() {
  import -window "$window" "$work/now.png"
  local pixel
  pixel="$(convert "$work/now.png" -format '%[fx:int(255*p{420,98}.b)] %[fx:int(255*p{420,98}.r)]' info:)"
  local blue="${pixel% *}" red="${pixel#* }"
  [ $((blue - red)) -gt 60 ]
}
await 10 bar_is_full
import -window root "$shots/unzelmo_failure_completed.png"

# No window manager gives the focus back: the pointer, away from the buttons, does.
xdotool mousemove --window "$window" 20 20 key Return
wait_exit "$pid" 10
[ "$exit_status" = 0 ]
