# shellcheck shell=bash
# Shared by the tests that run a real program under Xvfb as a user would: a UTF-8 locale, a
# private home, the display server, bounded waits, window lookup, reading the game's screen, and
# the ending of every process they start. Source it; when the script exits, every process id in
# `started` is killed and the folder made by make_work is removed.

# The programs' window titles are Japanese: xdotool and xprop match and print them only in a
# UTF-8 locale, and a new machine may have no LANG at all. C.UTF-8 is always there on Debian.
export LC_ALL=C.UTF-8
unset LANGUAGE

started=()
work_to_remove=""

end_started() {
  local pid
  for pid in "${started[@]}"; do
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ -n "$work_to_remove" ]; then rm -rf "$work_to_remove"; fi
}
trap end_started EXIT
trap 'exit 130' INT TERM

now_ms() { date +%s%3N; }

# make_work: a fresh temporary folder in `work`.
make_work() {
  work="$(mktemp -d "${TMPDIR:-/tmp}/zelmo_xvfb.XXXXXX")"
  work_to_remove="$work"
}

# private_home: make_work, with the user's home, configuration, data and registry folders inside
# it, all exported.
private_home() {
  make_work
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
  export XDG_DATA_HOME="$work/home/.local/share" ZELMO_REGISTRY_DIR="$work/registry"
  mkdir -p "$HOME" "$ZELMO_REGISTRY_DIR"
}

# await SECONDS COMMAND...: runs COMMAND every twentieth of a second until it succeeds; fails
# when SECONDS have passed first.
await() {
  local deadline=$(($(now_ms) + $1 * 1000))
  shift
  until "$@"; do
    if [ "$(now_ms)" -ge "$deadline" ]; then
      echo "gave up waiting for: $*" >&2
      return 1
    fi
    sleep 0.05
  done
}

# The ids of the mapped top-level windows titled exactly $1.
windows_named() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true
}

# find_window TITLE: whether a mapped window titled exactly TITLE is there; its id goes to
# window_id.
find_window() {
  window_id="$(windows_named "$1" | head -n 1)"
  [ -n "$window_id" ]
}

process_ended() { ! kill -0 "$1" 2>/dev/null; }

# wait_exit PID SECONDS: waits for the process to end; its exit status goes to exit_status.
wait_exit() {
  await "$2" process_ended "$1" || return 1
  exit_status=0
  # shellcheck disable=SC2034 # read by the caller
  wait "$1" || exit_status=$?
}

# under_xvfb SCREEN COMMAND...: runs COMMAND under an X server with one screen of SCREEN
# (WxHxDEPTH) and returns its status, retried when the server fails to start (another test may
# take the same display number at the same moment). The server must not reset when its last
# client leaves: the short-lived xdotool and xwininfo clients would otherwise make it reset while
# the program connects, and the program's connection would be refused.
under_xvfb() {
  local screen="$1" mark attempt rc
  shift
  mark="$(mktemp -u "${TMPDIR:-/tmp}/zelmo_xvfb_started.XXXXXX")"
  for attempt in 1 2 3; do
    rm -f "$mark"
    rc=0
    # shellcheck disable=SC2016 # the inner shell expands them
    xvfb-run -a -n $((100 + RANDOM % 400)) -s "-screen 0 $screen -noreset" \
      bash -c ': >"$0" && exec "$@"' "$mark" "$@" || rc=$?
    if [ -e "$mark" ]; then
      rm -f "$mark"
      return "$rc"
    fi
    echo "Xvfb did not start (attempt $attempt)" >&2
  done
  echo "Xvfb did not start" >&2
  return 1
}

# Reading the game's screen. Screenshots go to the folder $shots.

# shot NAME: a screenshot of the whole screen in $shots/NAME.png.
shot() {
  import -window root "$shots/$1.png"
}

# Pixels of colour $3 (red, green, blue, black) in the rectangle $2 (WxH+X+Y) of shot $1, the
# number of columns holding such a pixel, and the box around them in the rectangle's own
# coordinates: prints "PIXELS COLUMNS LEFT TOP RIGHT BOTTOM" (the box is "-1 -1 -1 -1" when
# there is no such pixel).
count_colour() {
  convert "$shots/$1.png" -crop "$2" +repage -alpha off -depth 8 txt:- | awk -v want="$3" '
    /^#/ { next }
    {
      split($1, xy, ",")
      open = index($0, "("); rgb = substr($0, open + 1, index($0, ")") - open - 1)
      gsub(/ /, "", rgb); split(rgb, c, ",")
      r = c[1] + 0; g = c[2] + 0; b = c[3] + 0
      hit = 0
      if (want == "red") hit = r >= 180 && g <= 70 && b <= 70
      else if (want == "green") hit = g >= 180 && r <= 70 && b <= 70
      else if (want == "blue") hit = b >= 100 && r <= 70 && g <= 70
      else if (want == "black") hit = r <= 10 && g <= 10 && b <= 10
      if (hit) {
        x = xy[1] + 0; y = xy[2] + 0
        if (!n || x < left) left = x
        if (!n || x > right) right = x
        if (!n || y < top) top = y
        if (!n || y > bottom) bottom = y
        n++; cols[x] = 1
      }
    }
    END {
      ncols = 0; for (k in cols) ncols++
      if (n) print n, ncols, left, top, right, bottom
      else print 0, 0, -1, -1, -1, -1
    }'
}

pixels() { count_colour "$@" | cut -d' ' -f1; }
columns() { count_colour "$@" | cut -d' ' -f2; }

# The areas of the game's 1024 x 768 screen the checks read: the big line at (347, 323) in
# 28-point text, the life line at (884, 20), the score line at (884, 40), the category caption
# at (20, 20) and the high-score line at (432, 20), each in 10-point text.
# shellcheck disable=SC2034 # read by the tests that source this
declare title_area=340x45+347+323 life_area=100x16+884+20 score_area=140x16+884+40 \
  category_area=120x16+20+20 hiscore_area=128x17+432+20

# Whether shot NAME ($1), taken now, shows the status lines without the title.
stopped_field_shown() {
  shot "$1"
  [ "$(pixels "$1" "$title_area" red)" -eq 0 ] && [ "$(pixels "$1" "$life_area" green)" -gt 0 ]
}

# Waits up to $1 seconds for the title to go and the status lines to stay; shot NAME is $2.
wait_stopped_field() { await "$1" stopped_field_shown "$2"; }
