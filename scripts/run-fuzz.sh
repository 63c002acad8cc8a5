#!/usr/bin/env bash
# Runs every fuzz target of a PELICORE_FUZZ build for a given time, several at
# once, and prints executions, coverage and findings per target.
#   run-fuzz.sh <build dir> <seconds> <targets at once> <scratch dir> [target…]
# New corpus entries, crash reproducers and logs go under the scratch folder;
# the stored seed corpora in fuzz/corpus/ are only read. FUZZ_FLAGS adds
# libFuzzer options, e.g. "-fork=1 -ignore_crashes=1" to go on past a crash.
set -euo pipefail

BUILD=$1
SECONDS_EACH=$2
PARALLEL=$3
WORK=$4
shift 4
ROOT=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -gt 0 ]; then
  TARGETS=("$@")
else
  TARGETS=()
  for bin in "$BUILD"/fuzz/fuzz_*; do
    [ -f "$bin" ] && [ -x "$bin" ] && TARGETS+=("$(basename "$bin" | sed 's/^fuzz_//')")
  done
fi
if [ ${#TARGETS[@]} -eq 0 ]; then
  echo "No fuzz targets in $BUILD/fuzz" >&2
  exit 1
fi

mkdir -p "$WORK/logs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
export QT_LOGGING_RULES="*.debug=false;*.info=false;*.warning=false"

run_one() {
  local name=$1
  mkdir -p "$WORK/corpus/$name" "$WORK/artifacts/$name"
  # The first folder receives what the run finds; the stored seeds are read only.
  "$BUILD/fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$WORK/artifacts/$name/" ${FUZZ_FLAGS:-} \
    "$WORK/corpus/$name" "$ROOT/fuzz/corpus/$name" >"$WORK/logs/$name.log" 2>&1 || true
}
export -f run_one
export BUILD SECONDS_EACH WORK ROOT

echo "Fuzzing ${#TARGETS[@]} targets for ${SECONDS_EACH}s each, $PARALLEL at once; scratch in $WORK"
printf '%s\n' "${TARGETS[@]}" | xargs -P "$PARALLEL" -I{} bash -c 'run_one {}'

status=0
printf '%-16s %14s %8s %8s %s\n' target executions cov ft findings
for name in "${TARGETS[@]}"; do
  log="$WORK/logs/$name.log"
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  # Fork mode (-fork=N) prints no final stats: its last "#N:" line counts every run.
  [ -n "$execs" ] || execs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  found=$(find "$WORK/artifacts/$name" -type f | wc -l)
  printf '%-16s %14s %8s %8s %s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$found"
  [ "$found" -eq 0 ] || status=1
done
exit $status
