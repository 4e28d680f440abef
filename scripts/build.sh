#!/usr/bin/env bash
# Configures and builds the suite into build/ (executables in build/bin/).
# ccache, when installed, keeps repeated builds short; it is not required.
set -euo pipefail
cd "$(dirname "$0")/.."
"./scripts/install-deps.sh"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
cmake --build build --parallel "$(nproc)"
