#!/usr/bin/env bash
# PORTRAIT.EXE in DOSBox, an independent PC emulator, against our headless
# front end: the opening picture, frame 3 while Space is held and the picture
# after its release must match pixel for pixel (both expand the DAC's 6-bit
# values as v << 2 | v >> 4), and Esc must leave the closing line with CR LF
# in the redirected output and exit status 0.
#
#   dosbox_matches_headless.sh PORTRAIT.EXE PORTRAIT_HOST WORK_DIR
#
# Runs its own X server, so it needs no display.
set -euo pipefail

exe=$1
host=$2
work=$3
source "$(dirname "$0")/dosbox_session.sh"

rm -rf "$work"
mkdir -p "$work/c" "$work/shots"
cp "$exe" "$work/c/PORTRAIT.EXE"
headless_pictures "$host" "$work"

# DOS batch files want CR LF. DOSBox's shell has no %ERRORLEVEL%, so the exit
# status is told by an IF ERRORLEVEL chain, highest first.
printf '%s\r\n' '@ECHO OFF' 'PORTRAIT.EXE > OUT.TXT' \
    'IF ERRORLEVEL 255 GOTO S255' 'IF ERRORLEVEL 1 GOTO OTHER' \
    'ECHO STATUS ZERO> STATUS.TXT' 'GOTO DONE' \
    ':S255' 'ECHO STATUS 255> STATUS.TXT' 'GOTO DONE' \
    ':OTHER' 'ECHO STATUS OTHER> STATUS.TXT' \
    ':DONE' >"$work/c/RUN.BAT"
write_dosbox_conf "$work/dosbox.conf" "$work/c" 'CALL RUN.BAT'

start_x_server "$work"
start_dosbox "$work/dosbox.conf" "$work/dosbox.log"
echo "DOSBox start retries: $dosbox_retries"

await_picture "$opening" 30 "$work/shots/opening.png"
echo "first correct picture $((($(date +%s%N) - dosbox_started_ns) / 1000000)) ms after DOSBox started"
xdotool keydown space
await_picture "$frame3" 5 "$work/shots/frame3.png"
xdotool keyup space
await_picture "$restored" 5 "$work/shots/restored.png"
tap_key Escape
await_dosbox_exit 10

if ! cmp "$closing_line" "$work/c/OUT.TXT"; then
    echo "FAIL: the redirected output differs from the headless run's:" >&2
    od -c "$work/c/OUT.TXT" >&2
    exit 1
fi
[[ $(tail -c2 "$work/c/OUT.TXT" | od -An -tx1) == " 0d 0a" ]] ||
    { echo "FAIL: the closing line does not end in CR LF" >&2; exit 1; }
status=$(tr -d '\r\n' <"$work/c/STATUS.TXT")
[[ $status == "STATUS ZERO" ]] || { echo "FAIL: exit status: $status" >&2; exit 1; }
echo "PASS: pictures, closing line and exit status match"
