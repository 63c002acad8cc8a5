#!/usr/bin/env bash
# make run: starts the demo server, saves its two services in a data folder of
# the build (never the user's own), opens the program on it, and stops the
# server when the program ends.
#   scripts/run-demo.sh BUILD_DIR [PORT]
set -euo pipefail

build=${1:?build folder}
port=${2:-47380}
cli="$build/src/cli/pelicore-cli"
app="$build/src/app/pelicore"
data="$build/run-data"
log="$build/demo-server.log"

mkdir -p "$data"
"$cli" --data-dir "$data" demo-server --seed --port "$port" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT

# The server prints its entries once it listens (and has saved the services).
for _ in $(seq 1 100); do
  if grep -q '^Stop with' "$log"; then break; fi
  if ! kill -0 "$server" 2>/dev/null; then cat "$log" >&2; exit 1; fi
  sleep 0.1
done
if ! grep -q '^Stop with' "$log"; then
  echo "The demo server did not start; see $log." >&2
  exit 1
fi
cat "$log"

PELICORE_DATA_DIR="$data" "$app" "${@:3}"
