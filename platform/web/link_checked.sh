#!/bin/sh
# Runs the link command given and fails where Asyncify's list names a
# function the program no longer has: binaryen only warns, and a function on
# the way to a wait that is left out of the list corrupts the run at its
# first sleep.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>"$log"
status=$?
cat "$log" >&2
[ "$status" -eq 0 ] || exit "$status"
if grep -q 'Asyncify onlylist' "$log"; then
  echo "platform/web/asyncify_only.txt names a function that is not in the program: bring it up to date" >&2
  exit 1
fi
