#!/usr/bin/env bash
# Portrait in a real window, as a user would run it, on the X display in
# DISPLAY (tools/with_xvfb.sh gives it one): the opening picture, frame 3
# while Space is held, the scene again after, Esc, the window's close button,
# SIGINT, SIGTERM during the animation, F12, square pixels and a resized
# window. The expected pictures come from the headless front end, so
# the test holds for any artwork.
#   window_e2e_test.sh PORTRAIT SEND_WM_DELETE
set -uo pipefail

portrait=$(realpath "$1")
send_wm_delete=$(realpath "$2")
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
checks=0
failures=0
fail() { echo "FAIL: $*"; checks=$((checks + 1)); failures=$((failures + 1)); }
pass() { echo "ok: $*"; checks=$((checks + 1)); }

# --scale 2 in the default monitor aspect: 640 x 480.
width=640
height=480
# A row's worth of pixels: room for a renderer that rounds a row boundary
# differently, far fewer than any two pictures of the storyboard differ by.
tolerance=$((width))

# What a user should see at each step, from a headless run of the same keys.
printf '1 down Space\n2 up Space\n3 tap Esc\n' >"$work/keys"
"$portrait" --headless --keys "$work/keys" --frames "$work/frames" --trace "$work/headless.trace" \
  >/dev/null || { echo "FAIL: the headless run for the expected pictures"; exit 1; }
# The last picture presented at or before a time (seconds).
picture_at() {
  local number
  number=$(awk -v t="$1" '$2 == "frame" && $1 <= t { n = $3 } END { print n }' "$work/headless.trace")
  printf '%s/frames/frame-%06d.png' "$work" "$number"
}
# The pictures scaled to picture_size, centred in a window of width x height.
expect_pictures() {
  local name time
  for name in opening:0.9 frame3:1.9 restored:2.9; do
    time=${name#*:}
    convert "$(picture_at "$time")" -filter point -resize "${picture_size}!" -background black \
      -gravity center -extent "${width}x${height}" "$work/${name%%:*}.png"
  done
}
picture_size=${width}x${height}
expect_pictures
banner=$("$portrait" --headless --keys "$work/keys" --until 5)

differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

start() {
  # In the work folder, where F12 puts its screenshots.
  if [ "${close_stdout:-}" = yes ]; then
    : >"$work/stdout"
    (cd "$work" && exec "$portrait" --window --scale 2 --trace "$work/window.trace" "$@" \
      >&- 2>"$work/stderr") &
  else
    (cd "$work" && exec "$portrait" --window --scale 2 --trace "$work/window.trace" "$@" \
      >"$work/stdout" 2>"$work/stderr") &
  fi
  pid=$!
  window=$(timeout 10 xdotool search --sync --name '^Portrait$' | head -n1)
  [ -n "$window" ] || { fail "no window titled Portrait appeared"; return 1; }
  xdotool windowfocus --sync "$window"
}

# Waits up to 5 s for the window to show `name` (one of the expectations);
# it must also be nearer that one than any other that differs from it.
see() {
  local name=$1 what=${2:-$1} shot="$work/shot.png" nearest
  for _ in $(seq 50); do
    import -window "$window" "png:$shot" 2>/dev/null
    if [ "$(identify -format %wx%h "$shot" 2>/dev/null)" = "${width}x${height}" ] &&
       [ "$(differing "$shot" "$work/$name.png")" -le "$tolerance" ]; then
      nearest=yes
      for other in opening frame3 restored; do
        if [ "$(differing "$work/$name.png" "$work/$other.png")" -gt 0 ] &&
           [ "$(differing "$shot" "$work/$other.png")" -le "$(differing "$shot" "$work/$name.png")" ]; then
          nearest=no
        fi
      done
      [ "$nearest" = yes ] && { pass "the window shows $what"; return 0; }
    fi
    sleep 0.1
  done
  cp "$shot" "${E2E_KEEP:-/tmp}/portrait-e2e-$name-seen.png" 2>/dev/null
  fail "the window did not show $what ($(differing "$shot" "$work/$name.png") pixels differ)"
  return 1
}

# Waits for the program to end; checks its status and what it wrote.
ended() {
  local want_status=$1 want_stdout=$2 what=$3 status
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$what: still running 5 s later"
    kill -9 "$pid"
  fi
  wait "$pid"
  status=$?
  [ "$status" -eq "$want_status" ] && pass "$what: status $status" || fail "$what: status $status, not $want_status"
  [ "$(cat "$work/stdout")" = "$want_stdout" ] && pass "$what: standard output" ||
    fail "$what: standard output was '$(cat "$work/stdout")'"
}

# 1. Opening picture, Space held and let go, Esc.
if start; then
  see opening
  xdotool keydown space
  see frame3
  xdotool keyup space
  see restored
  xdotool key Escape
  ended 0 "$banner" "Esc"
  grep -q ' key Space down 39$' "$work/window.trace" && grep -q ' key Esc down 01$' "$work/window.trace" &&
    pass "the trace has the keys" || fail "the trace lacks the key events"
fi

# 2. The window manager's close button.
if start; then
  see opening
  "$send_wm_delete" "$window" || fail "could not send WM_DELETE_WINDOW"
  ended 0 "$banner" "close button"
fi

# 3. Ctrl+C: the Ctrl+Break path; DOS reports the break at the banner's write.
if start; then
  see opening
  kill -INT "$pid"
  ended 255 "" "SIGINT"
fi

# 4. SIGTERM while Space holds the animation: the program is ended at once,
# with 128 + 15 and no banner, as in every front end.
if start; then
  see opening
  xdotool keydown space
  see frame3
  kill -TERM "$pid"
  ended 143 "" "SIGTERM during the animation"
  xdotool keyup space
fi

# 5. F12: the picture as the adapter made it, named on standard error; the
# key does not reach the program.
if start; then
  see opening
  xdotool key F12
  for _ in $(seq 50); do grep -q 'portrait-001.png' "$work/stderr" && break; sleep 0.1; done
  grep -q 'portrait-001.png' "$work/stderr" && pass "F12 named its file on standard error" ||
    fail "F12 wrote nothing on standard error: $(cat "$work/stderr")"
  if [ -f "$work/portrait-001.png" ] && [ "$(differing "$work/portrait-001.png" "$(picture_at 0.9)")" = 0 ]; then
    pass "the screenshot is the opening picture"
  else
    fail "no portrait-001.png equal to the opening picture in the current folder"
  fi
  grep -q ' key F12 ' "$work/window.trace" && fail "F12 reached the program" || pass "F12 stayed with the window"
  xdotool key Escape
  ended 0 "$banner" "Esc after F12"
fi

# Standard output closed: the X connection must not take its number, or the
# banner is written into the X socket and the window never ends.
close_stdout=yes
if start; then
  see opening "the opening picture with standard output closed"
  xdotool key Escape
  ended 0 "" "Esc with standard output closed"
fi
if start; then
  see opening "the opening picture with standard output closed, again"
  kill -TERM "$pid"
  ended 143 "" "SIGTERM with standard output closed"
fi
close_stdout=

# 6. Square pixels, then a wider window: the picture keeps its shape,
# centred between black bars.
height=400
picture_size=640x400
expect_pictures
if start --aspect square; then
  see opening "the opening picture with square pixels"
  width=1000
  expect_pictures
  # All of it on the screen, where a screenshot can see it.
  xdotool windowmove --sync "$window" 0 0
  xdotool windowsize --sync "$window" "$width" "$height"
  see opening "the opening picture between bars in a wider window"
  xdotool key Escape
  ended 0 "$banner" "Esc with square pixels"
fi

echo "window end to end: $checks checks, $failures failing"
[ "$failures" -eq 0 ]
