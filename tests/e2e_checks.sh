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
# window_with_title REGEX SECONDS: the id of a window whose title matches, as
# soon as there is one; empty if none came. A search walks the window tree
# and stops at a window that goes while it walks (terminals' start-up
# windows do), so it is asked again rather than once with --sync.
window_with_title() {
  local found=
  for _ in $(seq $(($2 * 10))); do
    found=$(xdotool search --name "$1" 2>/dev/null | head -n1)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}
