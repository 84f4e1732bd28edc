#!/usr/bin/env bash
# Portrait in real terminals on the X display in DISPLAY (tools/with_xvfb.sh
# gives it one), driven by real key presses and releases and seen in
# screenshots of the terminal's window:
# - kitty: the picture in kitty graphics in the monitor's 4:3, each picture
#   pixel whole screen pixels of two neighbouring sizes across and down,
#   pixel for pixel at each picture pixel's centre; with --integer-scale
#   whole pixels of one size nearest the monitor's 5:6; Space held with the
#   X server's key repeat off plays forward and stays, its release plays
#   back (only real release events can do that);
# - xterm as a VT340: the picture in sixels, the same way (to the percent
#   sixel colours are given in);
# - plain xterm: character cells in the picture's own colours (xterm takes a
#   colour table), sepia like the picture, and the table given back after.
# Every picture is compared with the headless front end's.
#   real_terminal_test.sh PORTRAIT
set -uo pipefail

portrait=$(realpath "$1")
work=$(mktemp -d)
trap 'kill "${terminal:-}" 2>/dev/null; xset r on 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=tests/e2e_checks.sh
source "$(dirname "$0")/e2e_checks.sh"

# The pictures a user should see, from a headless run of the same keys.
printf '1 down Space\n2 up Space\n2.5 tap Esc\n' >"$work/keys"
"$portrait" --headless --keys "$work/keys" --frames "$work/frames" --trace "$work/headless.trace" --until 5 \
  >/dev/null || { echo "FAIL: the headless run for the expected pictures"; exit 1; }
picture_at() {
  local number
  number=$(awk -v t="$1" '$2 == "frame" && $1 <= t { n = $3 } END { print n }' "$work/headless.trace")
  printf '%s/frames/frame-%06d.png' "$work" "$number"
}
cp "$(picture_at 0.9)" "$work/opening.png"
cp "$(picture_at 1.9)" "$work/frame3.png"
# Where the opening picture is not black: what a screenshot's black margins
# are trimmed down to.
read -r content_width content_height content_x content_y < <(
  convert "$work/opening.png" -trim -format '%w %h %X %Y\n' info: | tr -d '+')

# The terminal's environment: nothing that speaks for another terminal.
clean_env=(env -u COLORTERM -u TMUX -u KITTY_WINDOW_ID -u TERM_PROGRAM -u VTE_VERSION -u WT_SESSION)

# start TITLE COMMAND...: the terminal, running portrait; its window id in
# `window`. Portrait's exit status goes to $work/status.
# `portrait_args`: more options for it.
run_portrait() {
  echo "\"$portrait\" --terminal ${portrait_args:-} --trace \"$work/trace\"; echo \$? > \"$work/status\"; sleep 30"
}
start() {
  local title=$1
  shift
  rm -f "$work/status" "$work/trace"
  "${clean_env[@]}" "$@" >"$work/terminal.log" 2>&1 &
  terminal=$!
  window=$(window_with_title "^$title\$" 20)
  [ -n "$window" ] || { fail "no $title window appeared: $(tail -3 "$work/terminal.log")"; return 1; }
  xdotool windowfocus --sync "$window" 2>/dev/null
}

# The refreshes the animation's frames were drawn at, as the trace has them:
# one apart when it keeps one frame per refresh.
animation_refreshes() {
  awk '$2 == "key" && $3 == "Space" && $4 == "down" { down = 1 } down && $2 == "frame" && n++ < 3 { printf "%s ", $3 }' \
    "$work/trace"
}

stop() {
  xdotool key --window "$window" Escape
  for _ in $(seq 50); do [ -s "$work/status" ] && break; sleep 0.1; done
  [ "$(cat "$work/status" 2>/dev/null)" = 0 ] && pass "$1: Esc ends it with status 0" ||
    fail "$1: Esc gave status '$(cat "$work/status" 2>/dev/null)'"
  kill "$terminal" 2>/dev/null
  wait "$terminal" 2>/dev/null
  echo "$1: the animation's frames were drawn at refreshes $(animation_refreshes)"
}

# Where the picture goes in the terminal area (`area`: WxH+X+Y) of COLUMNS x
# ROWS cells: the largest 4:3 rectangle above the last row, from the top
# left corner of the cell its centred corner is in; with whole=1
# (--integer-scale) the monitor's 5:6 in whole pixels, as many rows a pixel
# as fit with that width. Sets shown_w, shown_h, shown_x and shown_y.
expect_place() {
  read -r shown_w shown_h shown_x shown_y < <(echo "$area" | awk -F'[x+]' -v cols="$1" -v rows="$2" -v whole="${whole:-0}" '{
    cw = $1 / cols; ch = $2 / rows; rw = $1; rh = $2 - ch
    if (whole) {
      for (down = int(rh / 200); down >= 1; down--) {
        across = int(down * 5 / 6 + 0.5)
        if (across >= 1 && across * 320 <= rw) break
      }
      w = across * 320; h = down * 200
    } else {
      w = rw; h = int((6 * w + 4) / 8)
      if (h > rh) { h = rh; w = int((8 * h + 3) / 6); if (w > rw) w = rw }
    }
    printf "%d %d %d %d\n", w, h, int(int((rw - w) / 2) / cw) * cw, int(int((rh - h) / 2) / ch) * ch }')
}

# The first screen pixel that shows picture pixel I of N when the picture is
# S screen pixels across: ceil(I * S / N).
first_showing() { echo $((($1 * $3 + $2 - 1) / $2)); }

# The picture in a screenshot of the window's terminal area: what is not
# black must be the expected picture's content exactly where the place puts
# it; the screen pixel at the centre of each picture pixel goes to
# $work/seen.png (320 x 200). The content's size seen is left in `seen_size`.
seen_picture() {
  local shot="$work/shot.png" width height x y left top
  seen_size=none
  import -window "$window" "png:$shot" 2>/dev/null || return 1
  read -r width height x y < <(convert "$shot" -crop "$area" +repage -trim -format '%w %h %X %Y\n' info: 2>/dev/null |
    tr -d '+')
  seen_size="${width}x$height+$x+$y"
  left=$(first_showing "$content_x" 320 "$shown_w")
  top=$(first_showing "$content_y" 200 "$shown_h")
  wanted_size="$(($(first_showing $((content_x + content_width)) 320 "$shown_w") - left))x$((
    $(first_showing $((content_y + content_height)) 200 "$shown_h") - top))+$((shown_x + left))+$((shown_y + top))"
  [ "$seen_size" = "$wanted_size" ] || return 1
  convert "$shot" -crop "$area" +repage -crop "${shown_w}x$shown_h+$shown_x+$shown_y" +repage \
    -filter point -resize '320x200!' "$work/seen.png" 2>/dev/null
}

differing() { compare -metric AE -fuzz "${fuzz:-0}" "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

# see NAME WHAT: waits up to 8 s for the picture NAME in its place, every
# picture pixel's centre as the headless picture's pixel.
see_exact() {
  local name=$1 what=$2
  local shape
  shape=$(awk -v w="$shown_w" -v h="$shown_h" 'BEGIN { printf "%.1f", (w / h / (4 / 3) - 1) * 100 }')
  for _ in $(seq 80); do
    if seen_picture && [ "$(differing "$work/seen.png" "$work/$name.png")" = 0 ]; then
      pass "$what, ${shown_w}x$shown_h ($shape % from 4:3), pixel for pixel at each picture pixel's centre"
      return 0
    fi
    sleep 0.1
  done
  cp "$work/shot.png" "${E2E_KEEP:-/tmp}/portrait-terminal-$name-seen.png" 2>/dev/null
  if [ "$seen_size" = "$wanted_size" ]; then
    fail "$what not seen at ${shown_w}x$shown_h ($(differing "$work/seen.png" "$work/$name.png" 2>/dev/null) pixels differ)"
  else
    fail "$what not seen at ${shown_w}x$shown_h (the picture's content is $seen_size, not $wanted_size)"
  fi
  return 1
}

# 1. kitty: kitty graphics and the keyboard protocol.
export LIBGL_ALWAYS_SOFTWARE=1
# A terminal of 160 x 50 cells, no padding, so the terminal area is the window.
if start PortraitKitty kitty --config NONE -o linux_display_server=x11 -o window_padding_width=0 \
     -o remember_window_size=no -o initial_window_width=160c -o initial_window_height=50c -o font_size=10 \
     -o background=#ffffff --title PortraitKitty sh -c "$(run_portrait)"; then
  # Whole cells only: the window may be a pixel wider.
  area=$(xdotool getwindowgeometry "$window" |
    awk -F'[ x]+' '/Geometry/ { print int($3 / 160) * 160 "x" int($4 / 50) * 50 "+0+0" }')
  expect_place 160 50
  awk -v w="$shown_w" -v h="$shown_h" 'BEGIN { exit !(w / h > 4 / 3 * 0.96 && w / h < 4 / 3 * 1.04) }' ||
    fail "kitty: the picture's place ${shown_w}x$shown_h is not 4:3"
  see_exact opening "kitty shows the opening picture in kitty graphics"
  # No key repeats at all: a made-up release would come 750 ms after the
  # press and play the animation back while Space is still down.
  xset r off
  xdotool keydown --window "$window" space
  see_exact frame3 "kitty shows frame 3 while Space is down"
  sleep 1.5
  see_exact frame3 "kitty still shows frame 3 after 1.5 s without repeats"
  xdotool keyup --window "$window" space
  see_exact opening "kitty plays back to the opening picture on the release"
  xset r on
  stop kitty
  # Held for more than 1.5 s: no made-up release came in between.
  held=$(awk '$3 == "Space" && $4 == "down" && !d { d = $1 } $3 == "Space" && $4 == "up" { u = $1 }
              END { if (d && u) print u - d }' "$work/trace")
  awk -v h="${held:-0}" 'BEGIN { exit !(h > 1.5) }' && pass "kitty: Space was down for $held s, up on the release" ||
    fail "kitty: Space was down for '${held}' s in the trace"
fi

# kitty again with --integer-scale: whole pixels of one size.
if portrait_args=--integer-scale start PortraitKittyWhole kitty --config NONE -o linux_display_server=x11 \
     -o window_padding_width=0 -o remember_window_size=no -o initial_window_width=160c \
     -o initial_window_height=50c -o font_size=10 -o background=#ffffff --title PortraitKittyWhole \
     sh -c "$(portrait_args=--integer-scale run_portrait)"; then
  area=$(xdotool getwindowgeometry "$window" |
    awk -F'[ x]+' '/Geometry/ { print int($3 / 160) * 160 "x" int($4 / 50) * 50 "+0+0" }')
  whole=1 expect_place 160 50
  see_exact opening "kitty --integer-scale shows the opening picture in whole pixels"
  stop "kitty --integer-scale"
fi

# 2. xterm as a VT340: sixels. Its window has a border of 2 pixels.
xterm_area() {
  xdotool getwindowgeometry "$window" | awk -F'[ x]+' '/Geometry/ { print $3 - 4 "x" $4 - 4 "+2+2" }'
}
if start PortraitSixel xterm -ti vt340 -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256' \
     -geometry 160x63 -bg white -title PortraitSixel -e sh -c "$(run_portrait)"; then
  area=$(xterm_area)
  expect_place 160 63
  # Sixel colours are percentages: up to 2 of 255 off.
  fuzz=1%
  see_exact opening "xterm -ti vt340 shows the opening picture in sixels"
  xdotool keydown --window "$window" space
  see_exact frame3 "xterm -ti vt340 shows frame 3 while Space is held"
  xdotool keyup --window "$window" space
  see_exact opening "xterm -ti vt340 plays back to the opening picture"
  fuzz=0
  stop "xterm -ti vt340"
fi

# 3. Plain xterm: character cells. Seen cell by cell, the picture must be
# close to the headless one's and as warm: most cells red above blue where
# the picture's are.
# The colour table is asked for before and after the run, all 256 entries;
# the status is written once the second answer is in.
cat >"$work/palette.sh" <<'QUERY'
stty raw -echo
for i in $(seq 0 255); do printf '\033]4;%d;?\033\\' "$i"; done
printf '\033[c'
# The answers hold no '?' and hex digits c: up to the attributes' '?', then
# the rest of them.
IFS= read -r -d '?' -t 5 answer
IFS= read -r -d c -t 5 _
stty sane
printf '%s' "$answer" | tr '\033' '~' | tr '\\' '\n' | grep -c 'rgb:' >"$1.count"
printf '%s' "$answer" >"$1"
QUERY
xterm_run="bash '$work/palette.sh' '$work/palette-before'; \"$portrait\" --terminal --trace \"$work/trace\";
  echo \$? > '$work/status.next'; bash '$work/palette.sh' '$work/palette-after'; mv '$work/status.next' '$work/status';
  sleep 30"
if start PortraitXterm xterm -geometry 160x50 -bg white -title PortraitXterm -e sh -c "$xterm_run"; then
  area=$(xterm_area)
  # At 160 x 50 cells the picture takes 133 columns from the 14th.
  read -r cell_width cell_height < <(echo "$area" | awk -F'[x+]' '{ print int($1 / 160), int($2 / 50) }')
  crop="$((133 * cell_width))x$((50 * cell_height))+$((2 + 13 * cell_width))+2"
  # Sets the distance from the picture NAME and the share of cells warm
  # where the picture's are; true when close, nearer than to the other
  # picture, and two thirds as warm.
  rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }
  cells_like_picture() {
    local other=opening
    [ "$1" = opening ] && other=frame3
    convert "$work/$other.png" -filter box -resize '133x50!' "$work/other.png"
    convert "$work/$1.png" -filter box -resize '133x50!' "$work/expected.png"
    expected_warm=$(convert "$work/expected.png" -fx 'r > b + 0.03' -format '%[fx:mean]' info:)
    import -window "$window" "png:$work/shot.png" 2>/dev/null || return 1
    convert "$work/shot.png" -crop "$crop" +repage -filter box -resize '133x50!' "$work/seen.png" || return 1
    error=$(rmse "$work/seen.png" "$work/expected.png")
    other_error=$(rmse "$work/seen.png" "$work/other.png")
    shown_warm=$(convert "$work/seen.png" "$work/expected.png" -fx 'v.r > v.b + 0.03 ? (u.r > u.b ? 1 : 0) : 0' \
      -format '%[fx:mean]' info:)
    awk -v e="$error" -v o="$other_error" -v w="$shown_warm" -v x="$expected_warm" \
      'BEGIN { exit !(e < 0.1 && e < o && w * 3 >= x * 2) }'
  }
  # see_cells NAME WHAT: waits up to 8 s for cells like the picture NAME.
  see_cells() {
    local good=no
    error=unknown shown_warm=unknown expected_warm=unknown
    for _ in $(seq 80); do
      cells_like_picture "$1" && { good=yes; break; }
      sleep 0.1
    done
    [ "$good" = yes ] && pass "$2, sepia (RMSE $error; cells warm $shown_warm of $expected_warm)" ||
      { cp "$work/shot.png" "${E2E_KEEP:-/tmp}/portrait-terminal-cells-$1-seen.png" 2>/dev/null
        fail "$2 not seen (RMSE $error; cells warm $shown_warm of $expected_warm)"; }
  }
  see_cells opening "plain xterm shows the opening picture in cells"
  # Held by the X server's key repeats; let go, the repeats stop and the
  # release is made up.
  xdotool keydown --window "$window" space
  see_cells frame3 "plain xterm shows frame 3 while Space is held"
  xdotool keyup --window "$window" space
  see_cells opening "plain xterm plays back to the opening picture"
  stop "plain xterm"
  if [ "$(cat "$work/palette-before.count" 2>/dev/null)" = 256 ] &&
    cmp -s "$work/palette-before" "$work/palette-after"; then
    pass "plain xterm: all 256 entries of its colour table are as before the run"
  else
    fail "plain xterm: the colour table after the run differs ($(cat "$work/palette-before.count" 2>/dev/null) entries before, $(cat "$work/palette-after.count" 2>/dev/null) after)"
  fi
fi

checks_summary "real terminals"
