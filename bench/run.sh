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
  if [ "$(basename "$exe")" = bench_player ] || [ "$(basename "$exe")" = bench_catalog_scroll ]; then
    # Draws video or the catalogue: needs an X server with OpenGL.
    xvfb-run -a -s "-screen 0 1600x900x24" env QT_QPA_PLATFORM=xcb "$exe" || status=1
    continue
  fi
  "$exe" || status=1
done
for script in "$here"/*.sh; do
  [ "$(basename "$script")" = run.sh ] && continue
  [ -f "$script" ] || continue
  echo "== $(basename "$script")"
  PELICORE_BUILD_DIR="$build" bash "$script" || status=1
done
exit $status
