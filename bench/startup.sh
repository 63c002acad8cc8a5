#!/usr/bin/env bash
# Start-up of the program under Xvfb with an empty data folder: the time from
# launching the process to the first frame on screen (the program logs it
# under pelicore.startup), and the resident memory once it idles. Three warm
# runs after one cold run.
set -euo pipefail
build=${PELICORE_BUILD_DIR:-build/bench}
app="$build/src/app/pelicore"
[ -x "$app" ] || { echo "no $app"; exit 1; }
command -v xvfb-run > /dev/null || { echo "xvfb-run missing: skipped"; exit 0; }

run_once() {
  local data log
  data=$(mktemp -d)
  log=$(mktemp)
  xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    start=$(date +%s%3N)
    QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="pelicore.startup.debug=true" "$1" --data-dir "$2" > "$3" 2>&1 &
    pid=$!
    for i in $(seq 1 100); do grep -q "first frame" "$3" && break; sleep 0.05; done
    sleep 3
    rss=$(awk "/VmRSS/{print \$2}" /proc/$pid/status)
    kill $pid; wait $pid 2>/dev/null || true
    frame=$(grep -o "first frame at [0-9]*" "$3" | head -1 | grep -o "[0-9]*$")
    echo "launch-to-first-frame $((frame - start)) ms, RSS after 3 s idle $((rss / 1024)) MB"
  ' _ "$app" "$data" "$log"
  rm -rf "$data" "$log"
}

echo "cold:"; run_once
for i in 1 2 3; do echo "warm $i:"; run_once; done
