#!/usr/bin/env bash
# Installs, from Debian's packages, what is missing for
#   setup.sh run    building and running the program (the default)
#   setup.sh test   that, and the tools the tests need besides (the web list among them)
#   setup.sh web    building the page and the WebAssembly runner, and its browser tests
# Safe to run again. It never removes or replaces an installed package: when
# apt would do so (a sound server the desktop already has, for instance), it
# stops with a message and installs nothing. It installs no sound server for
# running the program: SDL's audio plays on whichever one the desktop has.
set -euo pipefail

mode=${1:-run}

# Building and running: compilers, CMake, Qt, libsndfile and libsamplerate
# (each cue read and converted once), SDL2 (the audio output, on PipeWire,
# PulseAudio or ALSA, and the game controllers), the fonts the windows use and
# the desktop's open action.
run_packages=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev libxcb1-dev qt6-qpa-plugins
  libsndfile1-dev libsamplerate0-dev libsdl2-dev
  fonts-liberation xdg-utils
)
# The tests only: GoogleTest, a private X server and input, a Wayland
# compositor with Qt's Wayland platform, a private sound
# server with its tools, picture tools, the desktop and package validators,
# what cpack needs to make the Debian package, and clang with its
# sanitizer and fuzzer runtimes for the fuzz targets.
test_packages=(
  libgtest-dev libgmock-dev
  xvfb xauth xdotool x11-utils xcompmgr openbox
  weston qt6-wayland
  pulseaudio pulseaudio-utils
  imagemagick
  desktop-file-utils appstream man-db lintian dpkg-dev file
  clang libclang-rt-14-dev
)

# The page: Debian's emscripten, chromium for its tests, CMake and Python to
# build and lay it out. Node comes with emscripten, unless a node is already
# installed (another build of it satisfies emscripten and is kept as it is);
# npm only where none is installed, for the browser driver of the tests.
web_packages=(emscripten chromium cmake make python3)
command -v node >/dev/null || web_packages+=(nodejs)
command -v npm >/dev/null || web_packages+=(npm)

case "$mode" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  *) echo "usage: $0 [run|test|web]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if [[ ${#missing[@]} -eq 0 ]]; then
  [[ "$mode" == run ]] || "$(dirname "$0")/setup-web-driver.sh"
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  sudo=()
else
  sudo=(sudo)
fi
apt_options=(-y -qq --no-install-recommends)

"${sudo[@]}" apt-get update -qq
# What apt would do, without doing it: any package it would remove (a
# conflicting one it would replace shows as a removal too) stops the set-up.
plan=$(LC_ALL=C apt-get -s "${apt_options[@]}" install "${missing[@]}" 2>&1) || {
  echo "$plan" >&2
  echo "setup: apt-get cannot install ${missing[*]}; nothing was changed." >&2
  exit 1
}
removals=$(awk '/^Remv /{print $2}' <<<"$plan")
if [[ -n "$removals" ]]; then
  echo "setup: installing ${missing[*]} would remove these installed packages:" >&2
  sed 's/^/  /' <<<"$removals" >&2
  echo "setup: nothing was changed. Install the packages above by hand if you want that," >&2
  echo "       or use a machine (or container) where they do not conflict." >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install "${apt_options[@]}" "${missing[@]}"
[[ "$mode" == run ]] || "$(dirname "$0")/setup-web-driver.sh"
