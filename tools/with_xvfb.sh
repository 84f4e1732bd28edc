#!/usr/bin/env bash
# Runs a command with DISPLAY set to a virtual X server of its own, on the
# first free display number, and stops the server afterwards.
#   tools/with_xvfb.sh COMMAND [ARGS...]
# XVFB_SCREEN sets the screen (default 1280x1024x24).
set -euo pipefail

ready=$(mktemp)
trap 'rm -f "$ready"' EXIT
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -noreset -nolisten tcp 3>"$ready" 2>/dev/null &
server=$!
for _ in $(seq 100); do
  [ -s "$ready" ] && break
  kill -0 "$server" 2>/dev/null || { echo "with_xvfb: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$ready" ] || { echo "with_xvfb: Xvfb gave no display number" >&2; kill "$server"; exit 1; }
export DISPLAY=":$(head -n1 "$ready")"
status=0
"$@" || status=$?
kill "$server"
wait "$server" 2>/dev/null || true
exit "$status"
