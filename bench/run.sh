#!/usr/bin/env bash
# Runs every benchmark executable, then every benchmark script.
set -euo pipefail
build=${1:-build/bench}
here=$(cd "$(dirname "$0")" && pwd)
export QT_QPA_PLATFORM=offscreen
status=0
for exe in "$build"/bench/bench_*; do
  [ -x "$exe" ] || continue
  echo "== $(basename "$exe")"
  "$exe" || status=1
done
for script in "$here"/*.sh; do
  [ "$(basename "$script")" = run.sh ] && continue
  [ -f "$script" ] || continue
  echo "== $(basename "$script")"
  PELICORE_BUILD_DIR="$build" bash "$script" || status=1
done
exit $status
