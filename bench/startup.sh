#!/usr/bin/env bash
# Start-up of the program under Xvfb with an empty data folder: the time from
# launching the process to the first frame on screen (the program logs it
# under pelicore.startup), and the resident memory once it idles. One cold run
# (the first of this script; only truly cold after dropping the page cache),
# then PELICORE_STARTUP_RUNS warm runs (default 5) with their minimum and
# median, each beside a run of a bare Qt Quick window (bench/bare_window.cpp,
# the reference) under the same kind of X server, then the memory on the
# splash itself. The machine's load is printed with the figures: on a busy machine
# the times spread widely.
set -euo pipefail
build=${PELICORE_BUILD_DIR:-build/bench}
runs=${PELICORE_STARTUP_RUNS:-5}
app="$build/src/app/pelicore"
bare="$build/bench/bench_bare_window"
[ -x "$app" ] || { echo "no $app"; exit 1; }
[ -x "$bare" ] || { echo "no $bare"; exit 1; }
command -v xvfb-run > /dev/null || { echo "xvfb-run missing: skipped"; exit 0; }

# Prints "<ms> <MB>" and, with PELICORE_STARTUP_STEPS=1, the program's step log.
# The first argument, when given, is the program to start (default: ours).
run_once() {
  local data log exe=${1:-$app}
  data=$(mktemp -d)
  log=$(mktemp)
  xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    start=$(date +%s%3N)
    QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="pelicore.startup.debug=true" "$1" --data-dir "$2" > "$3" 2>&1 &
    pid=$!
    for i in $(seq 1 200); do grep -q "first frame" "$3" && break; sleep 0.05; done
    sleep 3
    rss=$(awk "/VmRSS/{print \$2}" /proc/$pid/status)
    kill $pid; wait $pid 2>/dev/null || true
    frame=$(grep -o "first frame at [0-9]*" "$3" | head -1 | grep -o "[0-9]*$")
    echo "$((frame - start)) $((rss / 1024))"
  ' _ "$exe" "$data" "$log"
  if [ "${PELICORE_STARTUP_STEPS:-0}" = 1 ]; then sed -n "s/^pelicore.startup: /    /p" "$log" >&2; fi
  rm -rf "$data" "$log"
}

# Resident memory while the splash waits: a saved Xtream service on a local
# port that accepts connections and never answers keeps the program on the
# splash (only 127.0.0.1 is contacted). Prints the MB after 3 s.
splash_rss_once() {
  command -v python3 > /dev/null || { echo "?"; return; }
  local data portfile
  data=$(mktemp -d)
  portfile=$(mktemp)
  python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(16); s.settimeout(0.5)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
held, end = [], time.time() + 15
while time.time() < end:
    try: held.append(s.accept()[0])
    except socket.timeout: pass
' "$portfile" &
  local server=$!
  for i in $(seq 1 100); do [ -s "$portfile" ] && break; sleep 0.05; done
  python3 - "$data" "$(cat "$portfile")" <<'PY'
import json, sqlite3, sys
data, port = sys.argv[1], sys.argv[2]
service = {"type": "xtream", "host": "http://127.0.0.1:" + port, "username": "bench", "password": "bench"}
db = sqlite3.connect(data + "/preferences.sqlite")
db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)")
db.execute("INSERT INTO prefs VALUES(?, ?)", ("pelicore_services", json.dumps([service])))
db.execute("INSERT INTO prefs VALUES(?, ?)", ("pelicore_profile", json.dumps(service)))
db.commit()
PY
  xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    QT_QPA_PLATFORM=xcb "$1" --data-dir "$2" > /dev/null 2>&1 &
    pid=$!
    sleep 3
    awk "/VmRSS/{print int(\$2 / 1024)}" /proc/$pid/status
    kill $pid; wait $pid 2>/dev/null || true
  ' _ "$app" "$data"
  kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true
  rm -rf "$data" "$portfile"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r ms mb < <(run_once)
echo "cold: launch-to-first-frame $ms ms, RSS after 3 s idle $mb MB"
times=()
bares=()
for i in $(seq 1 "$runs"); do
  read -r ms mb < <(run_once)
  read -r bms bmb < <(run_once "$bare")
  echo "warm $i: launch-to-first-frame $ms ms, RSS after 3 s idle $mb MB; bare Qt Quick window $bms ms"
  times+=("$ms")
  bares+=("$bms")
done
median_of() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
ours=$(median_of "${times[@]}")
reference=$(median_of "${bares[@]}")
echo "warm: min $(echo "$sorted" | head -1) ms, median $ours ms over $runs runs; bare Qt Quick window median $reference ms"
# The figures for the summary table of bench/run.sh.
if [ -n "${PELICORE_BENCH_RESULTS:-}" ]; then
  printf '{"startup_ms": %s, "bare_window_ms": %s, "runs": %s}\n' "$ours" "$reference" "$runs" \
    > "$PELICORE_BENCH_RESULTS/startup.figures.json"
fi
splash=()
for i in 1 2 3; do splash+=("$(splash_rss_once)"); done
echo "RSS after 3 s on the splash (service not answering): ${splash[*]} MB"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
