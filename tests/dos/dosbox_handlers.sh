#!/usr/bin/env bash
# The start-up's interrupt handlers in DOSBox, through PROBE.EXE: a divide
# error and a break end the process at once with status 255, a device error
# is answered Fail, and each run leaves vectors 00h, 23h and 24h as they were.
#
#   dosbox_handlers.sh PROBE.EXE WORK_DIR
set -euo pipefail

exe=$1
work=$2
source "$(dirname "$0")/dosbox_session.sh"

rm -rf "$work"
mkdir -p "$work/c"
cp "$exe" "$work/c/PROBE.EXE"

# STATUS.TXT gets one line per run, from an IF ERRORLEVEL chain (DOSBox's
# shell has no %ERRORLEVEL%); VECTORS.TXT the vectors after each run.
status_chain() {
    printf '%s\r\n' "IF ERRORLEVEL 255 ECHO $1 255>> STATUS.TXT" \
        "IF NOT ERRORLEVEL 255 IF ERRORLEVEL 1 ECHO $1 OTHER>> STATUS.TXT" \
        "IF NOT ERRORLEVEL 1 ECHO $1 0>> STATUS.TXT" \
        'PROBE V>> VECTORS.TXT'
}
{
    printf '%s\r\n' '@ECHO OFF' 'PROBE V> VECTORS.TXT'
    printf '%s\r\n' 'PROBE D> DIVIDE.TXT'
    status_chain DIVIDE
    printf '%s\r\n' 'PROBE B> BREAK.TXT'
    status_chain BREAK
    printf '%s\r\n' 'PROBE C> CRITICAL.TXT'
    status_chain CRITICAL
} >"$work/c/RUN.BAT"
write_dosbox_conf "$work/dosbox.conf" "$work/c" 'CALL RUN.BAT'

start_x_server "$work"
start_dosbox "$work/dosbox.conf" "$work/dosbox.log"
echo "DOSBox start retries: $dosbox_retries"
await_dosbox_exit 30

failed=0
expect() {
    local what=$1 expected=$2 actual=$3
    if [[ $actual != "$expected" ]]; then
        echo "FAIL: $what: expected '$expected', got '$actual'" >&2
        failed=1
    fi
}
expect "statuses" $'DIVIDE 255\nBREAK 255\nCRITICAL 0' "$(tr -d '\r' <"$work/c/STATUS.TXT")"
expect "output after the divide error" "" "$(cat "$work/c/DIVIDE.TXT")"
expect "output after the break" "" "$(cat "$work/c/BREAK.TXT")"
expect "answer to the device error (3 = Fail)" "ANSWER 3" "$(tr -d '\r' <"$work/c/CRITICAL.TXT")"
mapfile -t vectors < <(tr -d '\r' <"$work/c/VECTORS.TXT")
expect "vector lines" 4 "${#vectors[@]}"
for after in "${vectors[@]:1}"; do
    expect "vectors 00h 23h 24h after a run" "${vectors[0]}" "$after"
done
((failed == 0)) || exit 1
echo "PASS: handlers end, answer and restore as they should (vectors ${vectors[0]})"
