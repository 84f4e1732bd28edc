#!/usr/bin/env bash
# Runs ctest with the given arguments, leaving out the start and pass line of
# each passing test: what is left is every failing test with its output, any
# test that did not run, and ctest's closing summary. Fails as ctest does.
#   run-ctest.sh CTEST_ARGS... (--preset P, or --test-dir BUILD_DIR)
set -euo pipefail
ctest --output-on-failure "$@" |
  grep -v -E '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$'
