#!/usr/bin/env bash
# Builds Portrait and starts it: a window when a display is available, else
# the terminal. Arguments go to the program (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target portrait >/dev/null
exec ./build/portrait "$@"
