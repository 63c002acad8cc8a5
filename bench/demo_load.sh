#!/usr/bin/env bash
# Load test of the demo server: 30 players on live channels through the stream
# proxy for 60 s (no stall, every segment whole), beside a reference run of the
# same players reading the demo server directly. Loopback only.
set -euo pipefail
build=${PELICORE_BUILD_DIR:-build/bench}
players=${DEMO_LOAD_PLAYERS:-30}
seconds=${DEMO_LOAD_SECONDS:-60}
cli="$build/src/cli/pelicore-cli"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

wait_for() { for _ in $(seq 1 100); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done; cat "$1" >&2; return 1; }

"$cli" demo-server --media-dir "${DEMO_MEDIA_DIR:-$build/demo-media}" >"$work/server.txt" 2>"$work/server.log" &
pids+=($!)
wait_for "$work/server.txt" '^Stop with'
port=$(sed -n 's/^Demo server listening on 127.0.0.1 port \([0-9]*\)$/\1/p' "$work/server.txt")
password=$(sed -n 's/.*  password \(.*\)$/\1/p' "$work/server.txt")
base="http://127.0.0.1:$port"

"$cli" proxy "$base/live/demo/$password/1.m3u8" >"$work/proxy.txt" 2>"$work/proxy.log" &
pids+=($!)
wait_for "$work/proxy.txt" '/p?u='
token=$(sed -n 's/.*[?&]t=\([^&]*\).*/\1/p' "$work/proxy.txt" | head -1)
proxy=$(sed -n 's/^{"port":\([0-9]*\)}$/\1/p' "$work/proxy.txt")

: >"$work/direct.txt"; : >"$work/proxied.txt"
for i in $(seq 1 "$players"); do
  channel=$(( (i - 1) % 36 + 1 ))
  url="$base/live/demo/$password/$channel.m3u8"
  echo "$url" >>"$work/direct.txt"
  u=$(printf '%s' "$url" | base64 -w0 | tr '+/' '-_' | tr -d '=')
  echo "http://127.0.0.1:$proxy/p?u=$u&t=$token" >>"$work/proxied.txt"
done
# Make every channel's media first, so neither run pays for it.
python3 -c 'import sys, urllib.request
for url in open(sys.argv[1]): urllib.request.urlopen(url.strip(), timeout=120).read()' "$work/direct.txt"

echo "load before: $(uptime)"
echo "reference (direct to the demo server):"
/usr/bin/time -f "  cpu %U user %S sys, max RSS %M KiB (players)" python3 "$here/demo_load.py" "$work/direct.txt" "$seconds" "$base"
server_cpu0=$(ps -o times= -p "${pids[0]}" | tr -d ' ')
echo "through the stream proxy:"
proxy_cpu0=$(ps -o times= -p "${pids[1]}" | tr -d ' ')
/usr/bin/time -f "  cpu %U user %S sys, max RSS %M KiB (players)" python3 "$here/demo_load.py" "$work/proxied.txt" "$seconds" "$base"
proxy_cpu1=$(ps -o times= -p "${pids[1]}" | tr -d ' ')
echo "  proxy cpu during the run: $((proxy_cpu1 - proxy_cpu0)) s; demo server cpu over both runs: $(( $(ps -o times= -p "${pids[0]}" | tr -d ' ') )) s"
echo "load after: $(uptime)"
