#!/usr/bin/env bash
# Screenshots of the real Marovin main window with a route plan open, taken under a
# virtual X server: the Route, Library and Chart tabs at the default window size, and the
# six waypoint dialogs over the window, each at its own size (one also enlarged).
#   scripts/screenshot-marovin.sh [output folder]      (default: build/screenshots)
# BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=${1:-$build/screenshots}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target marovin_ui_screenshot marovin_dialog_screenshot --parallel 2
# A throw-away home, so the suite folder and settings file of the user stay untouched.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out"
out=$(cd "$out" && pwd)
HOME="$home" XDG_DOCUMENTS_DIR="$home/Documents" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/marovin_ui_screenshot" "$PWD/tests/data" "$out"
HOME="$home" XDG_DOCUMENTS_DIR="$home/Documents" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/marovin_dialog_screenshot" "$out"
