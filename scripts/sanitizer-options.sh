# Sourced by scripts/sanitize.sh and ./fuzz.sh: how the sanitizers report. Every report
# stops the program with a failure status (the build also compiles with
# -fno-sanitize-recover=all), so a test or fuzz target that trips one fails.
here_options="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$here_options/lsan.supp:print_suppressions=0"
