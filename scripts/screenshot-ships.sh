#!/usr/bin/env bash
# Screenshots of Kelvara's ship dialogs under a virtual X server: the ship manager, every
# page of the new-ship wizard and of the ship tables editor (with its curves, and with a
# table whose equal draughts are marked).
#   scripts/screenshot-ships.sh [output folder]      (default: build/screenshots/ships)
# BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=${1:-$build/screenshots/ships}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target kelvara_ship_screenshot --parallel 2
# A throw-away home, so the suite folder and settings file of the user stay untouched.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out"
out=$(cd "$out" && pwd)
HOME="$home" XDG_DOCUMENTS_DIR="$home/Documents" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/kelvara_ship_screenshot" "$out"
