#!/usr/bin/env bash
# Builds a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# then builds the fuzz targets with clang and runs each for FUZZ_SECONDS (default 10).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
# The layer table of the README holds before anything builds.
python3 "$top/scripts/check-layers.py"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then export XDG_RUNTIME_DIR=$(mktemp -d); chmod 700 "$XDG_RUNTIME_DIR"; fi
cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTERVO_SANITIZE=ON -DTERVO_BENCH=ON >/dev/null
cmake --build "$top/build-test" -j "$jobs"
(cd "$top/build-test" && ctest --output-on-failure -j "$jobs" --timeout 600)

if [ -f "$top/tests/fuzz/CMakeLists.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DTERVO_FUZZ=ON -DTERVO_TESTS=OFF -DTERVO_BENCH=OFF >/dev/null
  cmake --build "$top/build-fuzz" -j "$jobs"
  secs=${FUZZ_SECONDS:-10}
  for f in "$top"/build-fuzz/bin/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus="$top/build-fuzz/corpus/$name"; mkdir -p "$corpus"
    seeds="$top/tests/fuzz/seeds/${name#fuzz_}"
    echo "fuzzing $name for ${secs}s"
    args=("$corpus"); [ -d "$seeds" ] && args+=("$seeds")
    "$f" -max_total_time="$secs" -print_final_stats=0 "${args[@]}" 2>"$top/build-fuzz/$name.log" \
      || { tail -50 "$top/build-fuzz/$name.log"; echo "fuzz target $name found a fault"; exit 1; }
  done
fi
