#!/usr/bin/env bash
# PORTRAIT.EXE in DOSBox, an independent PC emulator, against our headless
# front end: the opening picture, frame 3 while Space is held and the picture
# after its release must match pixel for pixel (both expand the DAC's 6-bit
# values as v << 2 | v >> 4), and Esc must leave the closing line with CR LF
# in the redirected output and exit status 0.
#
#   dosbox_matches_headless.sh PORTRAIT.EXE PORTRAIT_HOST WORK_DIR
#
# Runs its own X server (Xvfb), so it needs no display. Needs dosbox, Xvfb,
# xdotool and ImageMagick's import, compare and identify.
set -euo pipefail

exe=$1
host=$2
work=$3

for tool in dosbox Xvfb xdotool import compare identify; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

rm -rf "$work"
mkdir -p "$work/c" "$work/headless" "$work/shots"
cp "$exe" "$work/c/PORTRAIT.EXE"

pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

# --- What our headless front end shows for the same steps.
cat >"$work/keys.txt" <<'KEYS'
1 down Space
2 up Space
3 tap Esc
KEYS
"$host" --headless --keys "$work/keys.txt" --frames "$work/headless" \
    --trace "$work/headless.trace" >"$work/headless.out"

# The last frame presented before a key event: what stood on the screen when
# the key went down or up.
frame_before() {
    awk -v key="$1" -v action="$2" '
        $2 == "frame" { last = $3 }
        $2 == "key" && $3 == key && $4 == action { printf "%06d\n", last; exit }
    ' "$work/headless.trace"
}
opening=$work/headless/frame-$(frame_before Space down).png
frame3=$work/headless/frame-$(frame_before Space up).png
restored=$work/headless/frame-$(frame_before Esc down).png
for picture in "$opening" "$frame3" "$restored"; do
    [[ -f $picture ]] || { echo "FAIL: headless run left no $picture" >&2; exit 1; }
done
# A one-colour picture would also match a program that stopped after the mode
# set, so the comparison needs artwork that shows something.
if (($(identify -format %k "$opening") < 2)); then
    echo "FAIL: the opening picture is a single colour; the comparison would prove nothing" >&2
    exit 1
fi

# --- DOSBox under its own X server.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || { echo "FAIL: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

# DOS batch files want CR LF. DOSBox's shell has no %ERRORLEVEL%, so the exit
# status is told by an IF ERRORLEVEL chain, highest first.
printf '%s\r\n' '@ECHO OFF' 'PORTRAIT.EXE > OUT.TXT' \
    'IF ERRORLEVEL 255 GOTO S255' 'IF ERRORLEVEL 1 GOTO OTHER' \
    'ECHO STATUS ZERO> STATUS.TXT' 'GOTO DONE' \
    ':S255' 'ECHO STATUS 255> STATUS.TXT' 'GOTO DONE' \
    ':OTHER' 'ECHO STATUS OTHER> STATUS.TXT' \
    ':DONE' 'EXIT' >"$work/c/RUN.BAT"

# Fixed cycles: the emulated CPU runs the same instructions per emulated
# millisecond on every machine. No scaler, no aspect correction: the window
# shows the 320 x 200 picture one to one.
cat >"$work/dosbox.conf" <<CONF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
memsize=4
[render]
frameskip=0
aspect=false
scaler=none
[cpu]
core=normal
cputype=386
cycles=fixed 20000
[mixer]
nosound=true
[sblaster]
sbtype=none
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
disney=false
[autoexec]
mount c "$work/c"
c:
RUN.BAT
CONF

dosbox_pid=
window=
start_dosbox() {
    SDL_AUDIODRIVER=dummy dosbox -conf "$work/dosbox.conf" >>"$work/dosbox.log" 2>&1 &
    dosbox_pid=$!
    pids+=("$dosbox_pid")
    for _ in $(seq 100); do
        window=$(xdotool search --pid "$dosbox_pid" --class dosbox 2>/dev/null | head -n1 || true)
        [[ -n $window ]] && return 0
        kill -0 "$dosbox_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

started_at=$(date +%s%N)
retries=0
if ! start_dosbox; then
    echo "DOSBox did not open its window; retrying once" >&2
    kill "$dosbox_pid" 2>/dev/null || true
    wait "$dosbox_pid" 2>/dev/null || true
    retries=1
    started_at=$(date +%s%N)
    start_dosbox || { echo "FAIL: DOSBox did not start twice" >&2; cat "$work/dosbox.log" >&2; exit 1; }
fi
echo "DOSBox start retries: $retries"
xdotool windowfocus "$window"

shot=0
# Screenshots of the window until one equals $1, for at most $2 seconds.
await_picture() {
    local expected=$1 seconds=$2 name=$3 deadline difference
    deadline=$(($(date +%s) + seconds))
    while :; do
        shot=$((shot + 1))
        import -silent -window "$window" "png:$work/shots/$name.png"
        if difference=$(compare -metric AE "$work/shots/$name.png" "$expected" \
                "$work/shots/$name-difference.png" 2>&1); then
            return 0
        fi
        if (($(date +%s) >= deadline)); then
            echo "FAIL: $name: $difference pixels differ from $expected" \
                "(see $work/shots/$name-difference.png)" >&2
            exit 1
        fi
        sleep 0.05
    done
}

await_picture "$opening" 30 opening
echo "first correct picture $((($(date +%s%N) - started_at) / 1000000)) ms after DOSBox started"
xdotool keydown space
await_picture "$frame3" 5 frame3
xdotool keyup space
await_picture "$restored" 5 restored
# Held as long as a typed key, so that the poll loop sees it in the port.
xdotool keydown Escape
sleep 0.2
xdotool keyup Escape

for _ in $(seq 100); do
    kill -0 "$dosbox_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$dosbox_pid" 2>/dev/null; then
    echo "FAIL: DOSBox still running 10 s after Esc" >&2
    exit 1
fi

if ! cmp "$work/headless.out" "$work/c/OUT.TXT"; then
    echo "FAIL: the redirected output differs from the closing line with CR LF:" >&2
    od -c "$work/c/OUT.TXT" >&2
    exit 1
fi
[[ $(tail -c2 "$work/c/OUT.TXT" | od -An -tx1) == " 0d 0a" ]] ||
    { echo "FAIL: the closing line does not end in CR LF" >&2; exit 1; }
status=$(tr -d '\r\n' <"$work/c/STATUS.TXT")
[[ $status == "STATUS ZERO" ]] || { echo "FAIL: exit status: $status" >&2; exit 1; }
echo "PASS: pictures, closing line and exit status match"
