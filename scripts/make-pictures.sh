#!/usr/bin/env bash
# Regenerates the README's pictures from a headless run: the opening picture
# and frame 3 while Space is held, each at 1:1 and enlarged three times with
# the 4:3 shape of a VGA monitor (nearest neighbour, 960 x 720).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target portrait >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '0.50 down Space\n1.00 up Space\n1.50 tap Esc\n' >"$work/keys"
./build/portrait --headless --keys "$work/keys" --frames "$work/frames" --trace "$work/trace" >/dev/null

# What the screen showed just before Space went down and while it was held:
# the last picture presented by then, read off the trace.
shown_at() { awk -v t="$1" '$2 == "frame" && $1 <= t { n = $3 } END { print n }' "$work/trace"; }
opening=$(shown_at 0.45)
frame3=$(shown_at 0.95)

mkdir -p docs
for pair in "opening:$opening" "frame3:$frame3"; do
  name=${pair%%:*}
  file=$(printf '%s/frames/frame-%06d.png' "$work" "${pair#*:}")
  cp "$file" "docs/$name.png"
  convert "$file" -filter point -resize '960x720!' "docs/$name-large.png"
done
echo "wrote docs/opening.png docs/frame3.png and their -large versions" >&2
