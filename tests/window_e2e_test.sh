#!/usr/bin/env bash
# Portrait in a real window, as a user would run it, on the X display in
# DISPLAY (tools/with_xvfb.sh gives it one): the opening picture, frame 3
# while Space is held, the scene again after, Esc, the window's icon, its
# close button,
# SIGINT, SIGTERM during the animation, F12, square pixels, a resized
# window, integer scaling, the mouse pointer, and fullscreen there and back with no
# window manager and with one. The expected pictures come from the headless
# front end, so the test holds for any artwork. Also that the window leaves
# the terminal's library unloaded. The screen must be 1920 x 1080.
#   window_e2e_test.sh PORTRAIT SEND_WM_DELETE POINTER_SHOWN
set -uo pipefail

portrait=$(realpath "$1")
send_wm_delete=$(realpath "$2")
pointer_shown=$(realpath "$3")
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=tests/e2e_checks.sh
source "$(dirname "$0")/e2e_checks.sh"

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
  # Generous: a sanitized build among a full parallel test run can take
  # seconds to open its window; how fast it opens is the benchmark's.
  window=$(timeout 30 xdotool search --sync --name '^Portrait$' | head -n1)
  if [ -z "$window" ]; then
    # Not left running to be found by the next step's search.
    if kill -0 "$pid" 2>/dev/null; then
      kill -9 "$pid"
      fail "no window titled Portrait appeared within 30 s"
    else
      fail "no window titled Portrait appeared: it ended with '$(head -c 500 "$work/stderr")'"
    fi
    wait "$pid"
    return 1
  fi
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

# 1. Opening picture and the window's icon, Space held and let go, Esc. The
# icon is the face, 64 x 64 (_NET_WM_ICON: width, height, then one ARGB value
# a pixel, all of them opaque).
if start; then
  see opening
  # The terminal's library (and GLib with it) is opened for the terminal only.
  if maps=$(cat "/proc/$pid/maps" 2>/dev/null) && [ -n "$maps" ]; then
    grep -q -e libchafa -e libglib <<<"$maps" && fail "the window loaded libchafa or GLib" ||
      pass "the window loaded neither libchafa nor GLib"
  else
    fail "the window's memory map could not be read"
  fi
  xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null | sed 's/^[^=]*= //' | tr ',' '\n' |
    awk 'NR == 1 { w = $1 } NR == 2 { h = $1 } NR > 2 && $1 >= 4278190080 { opaque++ }
         END { exit !(w == 64 && h == 64 && opaque == 64 * 64) }' &&
    pass "the window has the 64 x 64 icon" || fail "the window has no opaque 64 x 64 icon"
  xdotool keydown space
  see frame3
  xdotool keyup space
  see restored
  xdotool key Escape
  ended 0 "$banner" "Esc"
  grep -q ' key Space down 39$' "$work/window.trace" && grep -q ' key Esc down 01$' "$work/window.trace" &&
    pass "the trace has the keys" || fail "the trace lacks the key events"
fi

# 1b. With no session bus named, the window starts none: a dbus-launch that
# D-Bus's autolaunch would run first on the path says whether it was run.
mkdir -p "$work/bin"
printf '#!/bin/sh\ntouch "%s/dbus-launched"\nexit 1\n' "$work" >"$work/bin/dbus-launch"
chmod +x "$work/bin/dbus-launch"
bus=${DBUS_SESSION_BUS_ADDRESS-none}
unset DBUS_SESSION_BUS_ADDRESS
if PATH="$work/bin:$PATH" start; then
  see opening "the opening picture with no session bus"
  xdotool key Escape
  ended 0 "$banner" "Esc with no session bus"
  [ -e "$work/dbus-launched" ] && fail "the window's start ran dbus-launch" || pass "the window's start ran no dbus-launch"
fi
[ "$bus" = none ] || export DBUS_SESSION_BUS_ADDRESS=$bus

# 1c. The window reads keys by their place, never as text, so it parses no
# compose table: a ~/.XCompose that blocks whoever opens it (a pipe with no
# writer) must not hold up its start.
mkdir -p "$work/home"
mkfifo "$work/home/.XCompose"
if HOME="$work/home" start; then
  see opening "the opening picture with a ~/.XCompose that cannot be read"
  xdotool key Escape
  ended 0 "$banner" "Esc with a ~/.XCompose that cannot be read"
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

# 7. Integer scaling in the window: --scale 3 is 960 x 720, and three
# screen pixels a picture pixel both ways, 960 x 600, fills its width; with
# whole pixels SDL and ImageMagick agree on every one.
height=720
width=960
picture_size=960x600
tolerance=0
expect_pictures
if start --scale 3 --integer-scale; then
  see opening "the opening picture at 3 x 3 screen pixels a pixel"
  xdotool key Escape
  ended 0 "$banner" "Esc with integer scaling"
fi

# 8. The mouse pointer: shown when the mouse moves over the window, gone
# once it has been still (two seconds; five allowed here), and never over
# the fullscreen picture.
# Waits up to `seconds` for pointer_shown to say `want` (0 shown, 1 hidden).
pointer() {
  local want=$1 seconds=$2 what=$3
  for _ in $(seq $((seconds * 10))); do
    "$pointer_shown"
    [ $? -eq "$want" ] && { pass "$what"; return 0; }
    sleep 0.1
  done
  fail "$what: not so after $seconds s"
}
height=480
width=640
picture_size=640x480
tolerance=$width
expect_pictures
if start; then
  see opening
  xdotool mousemove --window "$window" 100 100
  pointer 0 1 "the pointer shows when the mouse moves"
  pointer 1 5 "the pointer goes once the mouse is still"
  xdotool mousemove --window "$window" 200 150
  pointer 0 1 "the pointer comes back when the mouse moves"
  xdotool key F11
  pointer 1 1 "the pointer goes in fullscreen"
  xdotool mousemove 300 300 mousemove 400 400
  sleep 0.3
  pointer 1 1 "the pointer stays away in fullscreen when the mouse moves"
  xdotool key F11
  pointer 0 1 "the pointer is back after fullscreen"
  xdotool key Escape
  ended 0 "$banner" "Esc after the pointer"
fi

# Fullscreen: the whole screen must show the picture fitted to the screen,
# `picture_size` in its middle. SDL and ImageMagick may round a row or a
# column of the enlargement differently, so the painted area must match to a
# pixel and at most 5 % of the screen may differ.
screen=1920x1080
root_size=$(xwininfo -root | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }')
[ "$root_size" = "$screen" ] || fail "the screen is $root_size, not $screen"
screen_tolerance=$((1920 * 1080 / 20))
# x, y, width and height of what is not black.
painted() { convert "$1" -trim -format '%X %Y %w %h' info: 2>/dev/null | tr -d +; }
within_a_pixel() {
  paste -d' ' <(echo "$1" | tr ' ' '\n') <(echo "$2" | tr ' ' '\n') |
    awk 'NF != 2 || $1 - $2 > 1 || $2 - $1 > 1 { bad = 1 } END { exit bad }'
}
see_screen() {
  local what=$1 shot="$work/screen.png" expected="$work/screen-expected.png" want
  convert "$(picture_at 0.9)" -filter point -resize "${picture_size}!" -background black \
    -gravity center -extent "$screen" "$expected"
  want=$(painted "$expected")
  for _ in $(seq 50); do
    import -window root "png:$shot" 2>/dev/null
    if within_a_pixel "$(painted "$shot")" "$want" &&
       [ "$(differing "$shot" "$expected")" -le "$screen_tolerance" ]; then
      pass "the screen shows $what"
      return 0
    fi
    sleep 0.1
  done
  cp "$shot" "${E2E_KEEP:-/tmp}/portrait-e2e-screen-seen.png" 2>/dev/null
  fail "the screen did not show $what (painted $(painted "$shot"), not $want)"
  return 1
}

# There and back: F11 fills the screen, F11 again gives the window back as
# it was, the picture in it whole.
#   fullscreen_and_back WHAT WINDOW IN_WINDOW IN_FULLSCREEN PORTRAIT_ARGS...
fullscreen_and_back() {
  local how=$1 in_window=$3 in_fullscreen=$4
  width=${2%x*}
  height=${2#*x}
  picture_size=$in_window
  tolerance=$width
  expect_pictures
  if start "${@:5}"; then
    see opening "the opening picture, $how"
    xdotool key F11
    picture_size=$in_fullscreen
    see_screen "the picture fitted to the screen in fullscreen, $how"
    xdotool key F11
    see opening "the whole picture in the window again after fullscreen, $how"
    xdotool key Escape
    ended 0 "$banner" "Esc after fullscreen, $how"
  fi
}

# 9. No window manager: nothing answers desktop fullscreen.
fullscreen_and_back "with no window manager" 640x480 640x480 1440x1080
# Integer scaling: 2 x 2 in the window, 4 x 5 and 5 x 5 on the screen.
fullscreen_and_back "4 x 5 screen pixels a pixel" 640x480 640x400 1280x1000 --integer-scale
fullscreen_and_back "square, 5 x 5 screen pixels a pixel" 640x400 640x400 1600x1000 --integer-scale --aspect square

# 10. The same under a window manager that does fullscreen itself.
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
fullscreen_and_back "under a window manager" 640x480 640x480 1440x1080
kill "$wm"
wait "$wm" 2>/dev/null

checks_summary "window end to end"
