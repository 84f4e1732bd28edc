#!/usr/bin/env bash
# Figures for the README, PORTRAIT.EXE under DOSBox at fixed cycles, each the
# median of RUNS runs: start to first correct picture, CPU and resident
# memory of the DOSBox process while the program idles in its poll loop, and
# FRAMEBEN.EXE's frame copy and refresh times in emulated time.
#
#   measure_dosbox.sh BUILD_DIR [RUNS]    (BUILD_DIR of the dos preset)
#
# DOSBOX_CYCLES sets the fixed cycles (default 20000).
set -euo pipefail

build=$(cd "$1" && pwd)
runs=${2:-7}
work=$build/bench/dosbox
source "$(dirname "$0")/../../tests/dos/dosbox_session.sh"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

rm -rf "$work"
mkdir -p "$work/c" "$work/shots"
cp "$build/PORTRAIT.EXE" "$build/FRAMEBEN.EXE" "$work/c/"
headless_pictures "$build/portrait" "$work"
start_x_server "$work"
ticks_per_second=$(getconf CLK_TCK)
idle_seconds=5

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

write_dosbox_conf "$work/portrait.conf" "$work/c" 'PORTRAIT.EXE > OUT.TXT'
: >"$work/runs.txt"
for run in $(seq "$runs"); do
    start_dosbox "$work/portrait.conf" "$work/dosbox.log"
    await_picture "$opening" 30 "$work/shots/opening.png"
    first_ms=$((($(date +%s%N) - dosbox_started_ns) / 1000000))
    sleep 1
    before=$(cpu_ticks "$dosbox_pid")
    sleep "$idle_seconds"
    after=$(cpu_ticks "$dosbox_pid")
    cpu_percent=$(awk -v t=$((after - before)) -v s=$((idle_seconds * ticks_per_second)) \
        'BEGIN { printf "%.1f", 100 * t / s }')
    rss_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$dosbox_pid/status")
    tap_key Escape
    await_dosbox_exit 10
    echo "run $run: first picture $first_ms ms, idle CPU $cpu_percent %, RSS $rss_kb kB" | tee -a "$work/runs.txt"
done

write_dosbox_conf "$work/frameben.conf" "$work/c" 'FRAMEBEN.EXE > BENCH.TXT'
: >"$work/copies.txt"
for run in 1 2 3; do
    start_dosbox "$work/frameben.conf" "$work/dosbox.log"
    await_dosbox_exit 120
    tr -d '\r' <"$work/c/BENCH.TXT" | tee -a "$work/copies.txt"
done

echo "DOSBox $(dosbox -version 2>/dev/null | awk '/version/ { sub(",", "", $3); print $3; exit }'), cycles=fixed ${DOSBOX_CYCLES:-20000}, $runs runs, start retries: $dosbox_retries"
echo "start to first correct picture: $(awk '{ print $5 }' "$work/runs.txt" | median) ms (median)"
echo "CPU while idle: $(awk '{ print $9 }' "$work/runs.txt" | median) % of one core (median)"
echo "resident memory: $(awk '{ print $12 }' "$work/runs.txt" | median) kB (median)"
echo "frame copy: $(awk '{ print $6 }' "$work/copies.txt" | median) us, refresh: $(awk '{ print $9 }' "$work/copies.txt" | median) us (median of 3, emulated time)"
