#!/usr/bin/env bash
# The native window and the DOS build in DOSBox, measured one after the other
# in one run on this machine: start to the first correct picture, CPU while
# idle, resident memory, and (DOS) the frame copy against the refresh.
#
#   bash bench/side_by_side.sh [DOSBOX_RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh
build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPORTRAIT_DOS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

echo "== native window (Xvfb, --scale 2)"
tools/with_xvfb.sh "./$build/bench/window_bench" \
  --benchmark_filter='StartToOpeningPicture|IdleCpuAndMemory' --benchmark_display_aggregates_only=true |
  grep -E 'median|^-|Benchmark'
echo "== DOS build in DOSBox"
bash bench/dos/measure_dosbox.sh "$build" "${1:-7}" | tail -6
