#!/usr/bin/env bash
# Fails when a folder of src/ includes a header from a folder above it, or
# from a sibling, in the layer order. The order is the one the CMake configure
# checks links against (cmake/PelicoreLayers.cmake): one line a layer, lowest
# first, siblings on one line.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
declare -A rank=()
i=0
while IFS= read -r line; do
  for name in $line; do rank[$name]=$i; done
  i=$((i + 1))
done < <(sed -n '/^set(PELICORE_LAYER_ORDER/,/)/p' "$here/cmake/PelicoreLayers.cmake" | grep -oE '"[a-z ]+"' | tr -d '"')
[ ${#rank[@]} -gt 0 ] || { echo "layers: no layer order found in cmake/PelicoreLayers.cmake" >&2; exit 1; }
cd "$here/src"
status=0
for dir in "${!rank[@]}"; do
  [ -d "$dir" ] || continue
  mine=${rank[$dir]}
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")
    [ "$target" = "$dir" ] && continue
    [ -n "${rank[$target]+set}" ] || continue
    if [ "${rank[$target]}" -ge "$mine" ]; then
      echo "$file includes from $target/, a layer not below $dir/" >&2
      status=1
    fi
  done < <(grep -rHE '^#include "[a-z_]+/' "$dir" || true)
done
[ $status -eq 0 ] && echo "layers: no include from a folder to one above it or beside it"
exit $status
