#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing: those that building and
# running Portrait needs (`run`), or those and everything the tests need
# besides (`test`, the default).
set -euo pipefail

# What building and running Portrait needs.
packages=(
  cmake g++ make pkg-config          # the build
  libpng-dev libsdl2-dev libx11-dev  # images and the window
  libchafa-dev zlib1g-dev            # the terminal: character cells, kitty graphics
  console-data                       # the text screen's font
)
# What the tests, the benchmarks and the other builds need besides.
test_packages=(
  libxfixes-dev                      # the window tests see the pointer
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick x11-utils # the window, tested in a virtual display
  openbox                            # and under a window manager there
  tmux                               # the terminal, tested in a pane
  kitty xterm xfonts-base            # ... and in real terminals on the virtual display,
  x11-xserver-utils                  # with the X server's key repeat turned off (xset)
  g++-multilib dosbox                # the DOS build and the emulator that checks it
  dpkg-dev desktop-file-utils        # the Debian package and its desktop entry,
  lintian appstream                  # checked as Debian checks packages, with its AppStream metadata
  groff-base man-db                  # the manual page, linted
  clang libclang-rt-14-dev           # the fuzz targets (libFuzzer's runtime)
  emscripten zopfli                  # the web page, and its files pre-compressed
  chromium python3-websocket         # the page, tested in a headless browser,
  firefox-esr webkit2gtk-driver      # and in the other two engines (with node
  nodejs                             # and its npm, which these machines' nodejs has)
)
case "${1:-test}" in
  run) ;;
  test) packages+=("${test_packages[@]}") ;;
  *) echo "usage: install-packages.sh [run|test]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "These Debian packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
