# Sourced by the end-to-end scripts: each check passes or fails, and the
# script ends with a count of both and fails if any check did.
checks=0
failures=0
fail() { echo "FAIL: $*"; checks=$((checks + 1)); failures=$((failures + 1)); }
pass() { echo "ok: $*"; checks=$((checks + 1)); }
# checks_summary NAME: the closing line, and the script's status.
checks_summary() {
  echo "$1: $checks checks, $failures failing"
  [ "$failures" -eq 0 ]
}
