#!/usr/bin/env bash
# Near and far (see view_error.h) of the terminal's picture in each mode at
# 80 x 24, 160 x 50 and 300 x 100 cells, as a markdown table: 24-bit and
# the standard tables from a tmux pane's capture, the picture's own
# colours from plain xterm (which takes a colour table) on a virtual X
# display, its output recorded by script(1). Needs tmux, xterm, xdotool
# and Xvfb (scripts/install-packages.sh).
#   tools/terminal_view/measure_modes.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
portrait=$build/portrait
measure=$build/tools/measure_terminal_view
work=$(mktemp -d)
trap 'tmux -L "measure$$" kill-server 2>/dev/null; rm -rf "$work"' EXIT

# The opening picture, as the headless front end shows it at 1 s (the run
# is then still going: status 3).
"$portrait" --headless --frames "$work/frames" --until 1 >/dev/null 2>&1 || [ $? = 3 ]
truth=$(ls "$work"/frames/*.png | tail -n1)

# in_tmux SIZE ARGS...: the pane's capture once the picture is still.
in_tmux() {
  local size=$1
  shift
  tmux -L "measure$$" -f /dev/null new-session -d -x "${size%x*}" -y "${size#*x}" \
    "COLORTERM= $portrait --terminal $*; sleep 60"
  local previous="" capture
  for _ in $(seq 100); do
    sleep 0.3
    capture=$(tmux -L "measure$$" capture-pane -e -p)
    [ -n "$previous" ] && [ "$capture" = "$previous" ] && [[ "$capture" == *$'\xe2\x96'* ]] && break
    previous=$capture
  done
  printf '%s\n' "$capture" >"$work/capture"
  tmux -L "measure$$" kill-server
  "$measure" "$truth" "$size" --capture "$work/capture"
}

# in_xterm SIZE ARGS...: what portrait wrote to a plain xterm of SIZE cells
# once it has been still for a second.
in_xterm() {
  local size=$1
  shift
  rm -f "$work/output"
  XVFB_SCREEN=2400x1800x24 "$(dirname "$0")/../with_xvfb.sh" bash -c "
    env -u COLORTERM xterm -geometry $size -e script -q -f -c '$portrait --terminal $*' '$work/output' &
    terminal=\$!
    last=0
    for _ in \$(seq 60); do
      sleep 1
      now=\$(stat -c %s '$work/output' 2>/dev/null || echo 0)
      [ \"\$now\" -gt 1000 ] && [ \"\$now\" = \"\$last\" ] && break
      last=\$now
    done
    cp '$work/output' '$work/seen'
    kill \$terminal" >/dev/null 2>&1
  "$measure" "$truth" "$size" --output "$work/seen"
}

echo "| mode | 80 x 24 near, far | 160 x 50 | 300 x 100 |"
echo "|---|---|---|---|"
row() {
  local name=$1 where=$2
  shift 2
  printf '| %s |' "$name"
  for size in 80x24 160x50 300x100; do
    printf ' %s |' "$("$where" "$size" "$@" | awk '{ print $2 ", " $4 }')"
  done
  echo
}
row "24-bit" in_tmux --colors full
row "the picture's own colours, 256" in_xterm --colors 256
row "the picture's own colours, 16" in_xterm --colors 16
row "standard table, 256" in_tmux --colors 256
row "standard table, 16" in_tmux --colors 16
