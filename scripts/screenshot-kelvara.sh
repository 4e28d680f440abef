#!/usr/bin/env bash
# Screenshots of the real Kelvara main window under a virtual X server: every page of an
# automatic and a manual survey, metric and imperial, at the default window size; then the
# new-survey and properties dialogs at the size they open with.
#   scripts/screenshot-kelvara.sh [output folder]      (default: build/screenshots/kelvara)
# BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=${1:-$build/screenshots/kelvara}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target kelvara_ui_screenshot kelvara_dialog_screenshot --parallel 2
# A throw-away home, so the suite folder and settings file of the user stay untouched.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out"
out=$(cd "$out" && pwd)
HOME="$home" XDG_DOCUMENTS_DIR="$home/Documents" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/kelvara_ui_screenshot" "$out"
HOME="$home" XDG_DOCUMENTS_DIR="$home/Documents" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/kelvara_dialog_screenshot" "$out"
