#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, then again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then under
# ThreadSanitizer; last, runs each fuzz target for a while from its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh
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

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release -DPORTRAIT_WERROR=ON -DPORTRAIT_DOS=ON -DPORTRAIT_WEB=ON >/dev/null
cmake --build build-test -j"$jobs"
bash scripts/run-ctest.sh --test-dir build-test -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPORTRAIT_WERROR=ON \
  -DPORTRAIT_SANITIZE=ON -DPORTRAIT_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  bash scripts/run-ctest.sh --test-dir build-sanitize -j"$jobs"

# The window and terminal front ends run the program on a thread of its own;
# their end-to-end tests are among these. One test at a time: TSan slows the
# threads several times over, and the end-to-end tests work on the real clock.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DPORTRAIT_WERROR=ON \
  -DPORTRAIT_TSAN=ON -DPORTRAIT_BENCHMARKS=OFF >/dev/null
cmake --build build-tsan -j"$jobs"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions="$PWD/tests/tsan_suppressions.txt" \
  bash scripts/run-ctest.sh --test-dir build-tsan -j1

# libFuzzer needs clang. Each target starts from a copy of its committed
# corpus; a crash, a leak or a hang fails the run and keeps the input.
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPORTRAIT_FUZZ=ON -DPORTRAIT_WERROR=ON -DBUILD_TESTING=OFF -DPORTRAIT_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target portrait_fuzzers
for corpus in tests/fuzz/corpus/*/; do
  target=$(basename "$corpus")
  work=build-fuzz/runs/$target
  rm -rf "$work" && mkdir -p "$work"
  cp "$corpus"* "$work/"
  if ! build-fuzz/tests/fuzz/"$target" -max_total_time="$fuzz_seconds" -timeout=10 \
      -artifact_prefix="$work/" "$work" 2>"$work.log"; then
    tail -n 40 "$work.log" >&2
    echo "fuzz: $target failed; the input is in $work/" >&2
    exit 1
  fi
  echo "fuzz: $target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$work.log")"
done
