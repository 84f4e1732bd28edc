#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, then again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the threaded
# tests under ThreadSanitizer; last, runs the fuzz targets together for a
# while, each from its corpus. Each pass is a CMake preset of the same name
# (CMakePresets.json), so `cmake --preset P && cmake --build --preset P &&
# ctest --preset P` runs one pass alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh test
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-20}

# The README's web build exactly as a newcomer types it, on a clean checkout
# of this commit: the full build below would hide a rule that only another
# target's build runs.
clean_checkout=$(mktemp -d)
git clone -q --shared --no-checkout . "$clean_checkout"
git -C "$clean_checkout" checkout -q --detach "$(git rev-parse HEAD)"
(cd "$clean_checkout" && cmake --preset web >/dev/null &&
  CMAKE_BUILD_PARALLEL_LEVEL=$jobs cmake --build --preset web >/dev/null)
rm -rf "$clean_checkout"
echo "web: the README's build works on a clean checkout"

pass() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j"$jobs"
}

pass release
bash scripts/run-ctest.sh --preset release -j"$jobs"

pass sanitize
bash scripts/run-ctest.sh --preset sanitize -j"$jobs"

# ThreadSanitizer slows the threads several times over: the tests on the real
# clock run five at a time (they hold so beside a busy loop a core), after the
# others have run side by side.
pass tsan
bash scripts/run-ctest.sh --preset tsan -j"$jobs"
bash scripts/run-ctest.sh --preset tsan-real-clock

# libFuzzer needs clang. Each target starts from a copy of its committed
# corpus; a crash, a leak or a hang fails the run and keeps the input.
pass fuzz
fuzz() {
  local target=$1 work=build-fuzz/runs/$1
  rm -rf "$work" && mkdir -p "$work"
  cp tests/fuzz/corpus/"$target"/* "$work/"
  if ! build-fuzz/tests/fuzz/"$target" -max_total_time="$fuzz_seconds" -timeout=10 \
      -artifact_prefix="$work/" "$work" 2>"$work.log"; then
    tail -n 40 "$work.log" >&2
    echo "fuzz: $target failed; the input is in $work/" >&2
    return 1
  fi
  echo "fuzz: $target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$work.log")"
}
fuzzing=()
for corpus in tests/fuzz/corpus/*/; do
  fuzz "$(basename "$corpus")" &
  fuzzing+=($!)
done
failed=0
for run in "${fuzzing[@]}"; do wait "$run" || failed=1; done
exit "$failed"
