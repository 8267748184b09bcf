#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each; every benchmark prints its own figures.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen
cmake -S "$top" -B "$top/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTERVO_TESTS=OFF >/dev/null
cmake --build "$top/build-release"
for b in "$top"/build-release/bin/bench/*; do
  [ -x "$b" ] || continue
  [ $# -gt 0 ] && [[ " $* " != *" $(basename "$b") "* ]] && continue
  echo "== $(basename "$b")"
  "$b"
done
