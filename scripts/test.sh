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
# The whole suite under C.UTF-8; the suites that read or write dates, times and numbers again
# under Japanese and under German (day first, ',' decimals): each must read its texts back.
# A test that fails is run once more before it counts: the leak checker's tracer now and then
# crashes at the exit of a test that passed (its own fault, not the test's); a real failure
# fails both times.
run_ctest() {
  local loc=$1; shift
  echo "ctest under $loc $*"
  (cd "$top/build-test" && LANG=$loc LC_ALL=$loc ctest --output-on-failure -j "$jobs" --timeout 600 \
     --repeat until-pass:2 "$@")
}
run_ctest C.UTF-8
for loc in ja_JP.UTF-8 de_DE.UTF-8; do
  run_ctest "$loc" -L 'locale|recorder|alarmaudit|shell|interaction|grid|trend'
done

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
