#!/usr/bin/env bash
# Runs every benchmark, quick ones first, with progress, then prints one table
# of every figure: ours, its reference from the same run, the ratio, the goal
# and whether it was met. Every result and every generated file stays in the
# build folder (`make clean` removes them).
#
#   bench/run.sh [BUILD_DIR]
#   PELICORE_BENCH_QUICK=1   short runs (fewer repetitions, a 20 s key hold)
#                            for a look while working; the figures are rougher
#   PELICORE_BENCH_ONLY="bench_cli startup"   only these steps
#   PELICORE_BENCH_DISPLAY=NN   the X display number for the drawn benchmarks
#                            (default: the first free one)
set -uo pipefail
build=${1:-build/bench}
here=$(cd "$(dirname "$0")" && pwd)
results="$build/bench-results"
mkdir -p "$results"
results=$(cd "$results" && pwd)
export PELICORE_BENCH_RESULTS="$results"
export QT_QPA_PLATFORM=offscreen
quick=${PELICORE_BENCH_QUICK:-0}

# Step: name, kind (bench | xbench: needs an X server | script), about how long.
steps=(
  "bench_records bench 1"
  "bench_cli bench 1"
  "bench_m3u bench 4"
  "bench_xtream bench 1"
  "bench_stalker bench 1"
  "bench_channels bench 1"
  "bench_proxy bench 1"
  "bench_download bench 3"
  "bench_player xbench 2"
  "bench_live_pause bench 11"
  "bench_resume xbench 2"
  "startup.sh script 2"
  "demo_load.sh script 3"
  "bench_catalog_scroll xbench 5"
  "bench_guide bench 2"
  "bench_guide_scroll xbench 3"
)
if [ "$quick" = 1 ]; then
  export PELICORE_BENCH_HOLD_S=${PELICORE_BENCH_HOLD_S:-20}
  export PELICORE_STARTUP_RUNS=${PELICORE_STARTUP_RUNS:-2}
  export DEMO_LOAD_SECONDS=${DEMO_LOAD_SECONDS:-10}
  export PELICORE_BENCH_PAUSE_S=${PELICORE_BENCH_PAUSE_S:-30}
fi

selected=()
for step in "${steps[@]}"; do
  read -r name _ _ <<<"$step"
  if [ -n "${PELICORE_BENCH_ONLY:-}" ] && ! [[ " $PELICORE_BENCH_ONLY " == *" ${name%.sh} "* || " $PELICORE_BENCH_ONLY " == *" $name "* ]]; then
    continue
  fi
  selected+=("$step")
done

command -v node > /dev/null || echo "note: node is not installed (bash scripts/install-deps.sh bench): the node references are skipped"
command -v xvfb-run > /dev/null || echo "note: xvfb-run is not installed: the drawn benchmarks are skipped"
echo "load before: $(uptime)" | tee "$results/load.log"
total=${#selected[@]}
index=0
started=$SECONDS
for step in "${selected[@]}"; do
  read -r name kind minutes <<<"$step"
  index=$((index + 1))
  echo
  echo "== [$index/$total] $name (about $minutes min; $((SECONDS - started)) s so far)"
  log="$results/${name%.sh}.log"
  # This step's earlier results go; the other steps' stay for the table.
  rm -f "$results/${name%.sh}.json" "$results/${name%.sh}.figures.json" "$log"
  case $kind in
    script)
      PELICORE_BUILD_DIR="$build" bash "$here/$name" 2>&1 | tee "$log"
      ;;
    bench|xbench)
      exe="$build/bench/$name"
      if ! [ -f "$exe" ] || ! [ -x "$exe" ]; then
        echo "not built: $exe" | tee "$log"
        continue
      fi
      args=(--benchmark_out="$results/$name.json" --benchmark_out_format=json)
      if [ "$quick" = 1 ] && [ "$name" != bench_catalog_scroll ]; then
        # One repetition of each, and the guide only in the full run.
        args+=(--benchmark_repetitions=1)
        [ "$name" = bench_m3u ] && args+=(--benchmark_filter=Playlist)
        [ "$name" = bench_download ] && args+=(--benchmark_filter=Decrypt)
      fi
      [ "$name" = bench_catalog_scroll ] && args=()
      if [ "$kind" = xbench ]; then
        if ! command -v xvfb-run > /dev/null; then echo "skipped: no xvfb-run" | tee "$log"; continue; fi
        # Draws video or the catalogue: needs an X server with OpenGL.
        display=(-a)
        [ -n "${PELICORE_BENCH_DISPLAY:-}" ] && display=(-n "$PELICORE_BENCH_DISPLAY")
        xvfb-run "${display[@]}" -s "-screen 0 1600x900x24" env QT_QPA_PLATFORM=xcb "$exe" "${args[@]}" 2>&1 | tee "$log"
      else
        "$exe" "${args[@]}" 2>&1 | tee "$log"
      fi
      ;;
  esac
  echo "   ($name: exit ${PIPESTATUS[0]})"
done
echo "load after: $(uptime)" | tee -a "$results/load.log"
echo
python3 "$here/report.py" "$results"
