# Sourced by the DOSBox test and measurements: a private X server, DOSBox on
# a drive C: of our own, screenshots compared with our headless front end.
# Needs dosbox, Xvfb, xdotool and ImageMagick's import, compare and identify.

for tool in dosbox Xvfb xdotool import compare identify; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

session_pids=()
session_cleanup() {
    for pid in "${session_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap session_cleanup EXIT

# start_x_server WORK_DIR: Xvfb on a free display, which becomes DISPLAY.
start_x_server() {
    local work=$1
    exec 3>"$work/display"
    # Wide enough for text mode's 720 x 400 window.
    Xvfb -displayfd 3 -screen 0 800x600x24 -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
    session_pids+=($!)
    exec 3>&-
    for _ in $(seq 100); do
        [[ -s $work/display ]] && break
        sleep 0.1
    done
    [[ -s $work/display ]] || { echo "FAIL: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=:$(head -n1 "$work/display")
}

# write_dosbox_conf CONF DRIVE_C_DIR COMMAND: DOSBox runs COMMAND on C: and
# closes when it returns, on the video card DOSBOX_MACHINE names (an S3 unless
# told). Fixed cycles: the emulated CPU runs the same number
# of instructions per emulated millisecond on every host. No scaler and no
# aspect correction: the window shows the 320 x 200 picture one to one.
write_dosbox_conf() {
    cat >"$1" <<CONF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=${DOSBOX_MACHINE:-svga_s3}
memsize=4
[render]
frameskip=0
aspect=false
scaler=none
[cpu]
core=normal
cputype=386
cycles=fixed ${DOSBOX_CYCLES:-20000}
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
mount c "$2"
c:
$3
exit
CONF
}

# start_dosbox CONF LOG: sets dosbox_pid and window, the DOSBox window. An
# emulator start that shows no window is retried once; dosbox_retries counts
# the retries over all starts, dosbox_started_ns is when the start that worked began.
dosbox_retries=0
start_dosbox() {
    local attempt
    for attempt in 1 2; do
        dosbox_started_ns=$(date +%s%N)
        SDL_AUDIODRIVER=dummy dosbox -conf "$1" >>"$2" 2>&1 &
        dosbox_pid=$!
        session_pids+=("$dosbox_pid")
        for _ in $(seq 100); do
            window=$(xdotool search --pid "$dosbox_pid" --class dosbox 2>/dev/null | head -n1 || true)
            # A window not yet mapped refuses the focus (BadMatch): try again.
            if [[ -n $window ]] && xdotool windowfocus "$window" 2>/dev/null; then
                return 0
            fi
            kill -0 "$dosbox_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$dosbox_pid" 2>/dev/null || true
        wait "$dosbox_pid" 2>/dev/null || true
        if ((attempt == 1)); then
            echo "DOSBox showed no window; retrying once" >&2
            dosbox_retries=$((dosbox_retries + 1))
        fi
    done
    echo "FAIL: DOSBox did not start twice" >&2
    cat "$2" >&2
    exit 1
}

# picture_within EXPECTED SECONDS SHOT: screenshots of the window into SHOT
# (each converted by ImageMagick's options in shot_conversion, if any) until
# one equals EXPECTED, for at most SECONDS; fails, with the number of
# differing pixels in $difference, if none did.
shot_conversion=()
picture_within() {
    local expected=$1 seconds=$2 shot=$3 deadline
    deadline=$(($(date +%s) + seconds))
    while :; do
        import -silent -window "$window" "png:$shot"
        if ((${#shot_conversion[@]} > 0)); then
            convert "$shot" "${shot_conversion[@]}" "$shot"
        fi
        if difference=$(compare -metric AE "$shot" "$expected" "${shot%.png}-difference.png" 2>&1); then
            return 0
        fi
        (($(date +%s) < deadline)) || return 1
        sleep 0.05
    done
}

# await_picture EXPECTED SECONDS SHOT: as picture_within, but a picture that
# never matched fails the test.
await_picture() {
    if ! picture_within "$@"; then
        echo "FAIL: $difference pixels of $3 differ from $1 (see ${3%.png}-difference.png)" >&2
        exit 1
    fi
}

# tap_key KEY: held as long as a typed key, so the program's poll sees it.
tap_key() {
    xdotool keydown "$1"
    sleep 0.2
    xdotool keyup "$1"
}

# await_dosbox_exit SECONDS
await_dosbox_exit() {
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$dosbox_pid" 2>/dev/null || return 0
        sleep 0.1
    done
    echo "FAIL: DOSBox still running $1 s later" >&2
    exit 1
}

# headless_pictures PORTRAIT_HOST WORK_DIR: runs our headless front end with
# Space held from 1 s to 2 s and Esc at 3 s; sets opening, frame3 and
# restored to its pictures just before each of those keys, and closing_line
# to the file with what it wrote to standard output.
headless_pictures() {
    local host=$1 work=$2 picture
    mkdir -p "$work/headless"
    printf '%s\n' '1 down Space' '2 up Space' '3 tap Esc' >"$work/keys.txt"
    "$host" --headless --keys "$work/keys.txt" --frames "$work/headless" \
        --trace "$work/headless.trace" >"$work/headless.out"
    closing_line=$work/headless.out
    opening=$work/headless/frame-$(frame_before "$work/headless.trace" Space down).png
    frame3=$work/headless/frame-$(frame_before "$work/headless.trace" Space up).png
    restored=$work/headless/frame-$(frame_before "$work/headless.trace" Esc down).png
    for picture in "$opening" "$frame3" "$restored"; do
        [[ -f $picture ]] || { echo "FAIL: the headless run left no $picture" >&2; exit 1; }
    done
    # A one-colour picture would also match a program that stopped after the
    # mode set, so the comparison needs artwork that shows something.
    if (($(identify -format %k "$opening") < 2)); then
        echo "FAIL: the opening picture is a single colour; comparing it proves nothing" >&2
        exit 1
    fi
}

# frame_before TRACE KEY ACTION: the number of the last frame presented before
# KEY's ACTION, i.e. what stood on the screen then.
frame_before() {
    awk -v key="$2" -v action="$3" '
        $2 == "frame" { last = $3 }
        $2 == "key" && $3 == key && $4 == action { printf "%06d\n", last; exit }
    ' "$1"
}
