#!/usr/bin/env bash
# Runs every fuzz target under AddressSanitizer and UndefinedBehaviorSanitizer, one after
# the other, for SECONDS each (default 60): eight targets take eight times that.
#
#   ./fuzz.sh [SECONDS] [TARGET...]        e.g. ./fuzz.sh 600, ./fuzz.sh 30 fuzz_survey
#
# Each target keeps its corpus in build-asan/fuzz-corpus/TARGET, seeded from the fixture
# files of tests/data and grown by every run. An input that crashes, hangs, leaks or trips
# a sanitizer is saved in build-asan/fuzz-findings/TARGET/ and fails the run; turn it into
# a fixture in tests/data with a test. Ends with one line per target: executions, result.
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-60}
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: ./fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi
./scripts/sanitize.sh --fuzzers >/dev/null
. scripts/sanitizer-options.sh
root=$(pwd)
bin=build-asan/fuzz

# Fuzz targets link the core libraries only: no Qt library may have crept in.
if ldd "$bin"/fuzz_* | grep -q 'libQt'; then
  echo "fuzz.sh: a fuzz target links Qt" >&2
  exit 1
fi

# Seeds of each target, relative to the repository.
seeds_of() {
  case "$1" in
    fuzz_survey) echo tests/data/kelvara/*.kvx ;;
    fuzz_ship) echo tests/data/kelvara/*.xml tests/data/shell/broken/*.xml tests/data/shell/values/*.xml ;;
    fuzz_route_plan) echo tests/data/marovin/*.mvx tests/data/marovin/*/*.mvx ;;
    fuzz_library) echo tests/data/marovin/*.xml tests/data/marovin/*/*.xml ;;
    fuzz_lashing) echo tests/data/tessaly/*.tyx tests/data/tessaly/*/*.tyx ;;
    fuzz_settings) echo fuzz/seeds/settings/* ;;
    fuzz_position) echo fuzz/seeds/position/* ;;
    fuzz_report_template) echo templates/*.fr3 tests/data/report/*.fr3 ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_survey fuzz_ship fuzz_route_plan fuzz_library fuzz_lashing
           fuzz_settings fuzz_position fuzz_report_template)
fi

summary=()
failed=0
for t in "${targets[@]}"; do
  corpus="build-asan/fuzz-corpus/$t"
  findings="build-asan/fuzz-findings/$t"
  mkdir -p "$corpus" "$findings"
  for f in $(seeds_of "$t"); do
    [ -f "$f" ] && cp -n "$f" "$corpus/seed-$(echo "${f#*/}" | tr '/' '-')"
  done
  dict=()
  case "$t" in fuzz_settings|fuzz_position|fuzz_report_template) ;; *) dict=(-dict=fuzz/xml.dict) ;; esac
  log="build-asan/fuzz-findings/$t.log"
  echo "fuzz.sh: $t for $seconds s"
  status=0
  "$bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$root/$findings/" "${dict[@]}" "$corpus" >"$log" 2>&1 || status=$?
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  if [ "$status" -eq 0 ]; then
    result="no finding"
  else
    result="FINDING (see $log, input in $findings/)"
    failed=1
    grep -m1 -E 'ERROR: |runtime error|FINDING|deadly signal|timeout' "$log" >&2 || tail -20 "$log" >&2
  fi
  summary+=("$(printf '%-22s %6s s %12s executions  %s' "$t" "$seconds" "${execs:-?}" "$result")")
done

printf '%s\n' "${summary[@]}"
exit "$failed"
