#!/usr/bin/env bash
# Builds Portrait and starts it: a window when a display is available, else
# the terminal. Arguments go to the program (see --help). It runs in the
# caller's folder, so relative paths (--keys, --frames, --trace) and F12's
# screenshots are the caller's; the build stays in the repository.
set -euo pipefail
repository=$(cd "$(dirname "$0")/.." && pwd)
bash "$repository/scripts/install-packages.sh" run
cmake -S "$repository" -B "$repository/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DPORTRAIT_BENCHMARKS=OFF >/dev/null
cmake --build "$repository/build" -j"$(nproc)" --target portrait >/dev/null
exec "$repository/build/portrait" "$@"
