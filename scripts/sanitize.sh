#!/usr/bin/env bash
# Builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer (clang) into
# build-asan/, together with the fuzz targets, and runs every test there. A sanitizer
# report fails the test it happens in, and so the run.
#
#   scripts/sanitize.sh [ctest arguments]   build everything, run the tests
#   scripts/sanitize.sh --fuzzers           build the fuzz targets only (./fuzz.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
fuzzers_only=0
if [ "${1:-}" = "--fuzzers" ]; then
  fuzzers_only=1
  shift
fi
./scripts/install-deps.sh
. scripts/sanitizer-options.sh

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all"
# -O1 keeps the build and the tests quick and the reports readable; assertions stay on.
cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" \
  -DORVANEL_FUZZ=ON "${launcher[@]}" >/dev/null
if [ "$fuzzers_only" = 1 ]; then
  cmake --build build-asan --target fuzzers --parallel "$(nproc)"
  exit 0
fi
cmake --build build-asan --parallel "$(nproc)"
cd build-asan
ctest --output-on-failure --parallel "$(nproc)" "$@"
