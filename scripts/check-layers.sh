#!/usr/bin/env bash
# Fails when a folder of src/ includes a header from a folder above it in the
# layer order (see the README's architecture section).
set -euo pipefail
cd "$(dirname "$0")/../src"
order=(core domain net providers storage proxy downloads state player ui screens shell app cli demo)
rank() { local i; for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }; done; echo -1; }
status=0
for dir in "${order[@]}"; do
  [ -d "$dir" ] || continue
  mine=$(rank "$dir")
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")
    theirs=$(rank "$target")
    [ "$theirs" -lt 0 ] && continue
    # The programs (app, cli, demo) may use everything below them.
    if [ "$theirs" -gt "$mine" ] && ! { [ "$dir" = cli ] || [ "$dir" = demo ]; } ; then
      echo "$file includes from $target/, a higher layer than $dir/" >&2
      status=1
    fi
  done < <(grep -rHE '^#include "[a-z_]+/' "$dir" || true)
done
[ $status -eq 0 ] && echo "layers: no include from a lower folder to a higher one"
exit $status
