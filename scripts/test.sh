#!/usr/bin/env bash
# Checks that every source compiles with gcc without precompiled headers and without a warning,
# builds one sanitizer build (clang, AddressSanitizer and UndefinedBehaviorSanitizer) of every
# library, test program, fuzz target and benchmark, runs every test, then runs each fuzz target
# for FUZZ_SECONDS (default 6). The time of each stage is printed at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-test"
jobs=$(nproc)

stages=()
stage_start=$SECONDS
stage() { stages+=("$(printf '%-28s %5d s' "$1" $((SECONDS - stage_start)))"); stage_start=$SECONDS; }
report() {
  echo "== stage times"
  printf '%s\n' "${stages[@]}"
  printf '%-28s %5d s\n' "total" "$SECONDS"
}
trap report EXIT

bash "$top/scripts/deps.sh"
stage "packages"
# The layer table of the README holds before anything builds.
python3 "$top/scripts/check-layers.py"
export QT_QPA_PLATFORM=offscreen
# The C library's allocator asks for transparent huge pages: a compiler fills a few hundred MB of
# heap on a large source, and in pages of 2 MB instead of 4 KB it faults far less often and misses
# the TLB less, a fifth of the build's time on a machine where touching fresh memory is slow. It
# changes no output (the compiler cache still hits), and a kernel without huge pages ignores it.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then export XDG_RUNTIME_DIR=$(mktemp -d); chmod 700 "$XDG_RUNTIME_DIR"; fi

# The compiler cache is optional; when it is there, paths inside the checkout are hashed relative
# to it, so another clone of the same sources hits the same entries.
export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# On a miss the cache takes the headers a source read from the compiler's own dependency list
# instead of running the preprocessor first: with a precompiled header that run costs some two
# fifths of the compile, for every source of an empty cache.
export CCACHE_DEPEND=1
linker=""
for l in mold lld; do command -v "ld.$l" >/dev/null && { linker=$l; break; }; done
# Each link on one thread: the build runs as many links and compiles at once as there are cores,
# and a linker's own threads then only wait on each other (a sixth more CPU time a link).
link_flags=""
case $linker in mold) link_flags="-fuse-ld=mold -Wl,--no-threads" ;; lld) link_flags="-fuse-ld=lld -Wl,--threads=1" ;; esac
# Every file includes what it uses and gives gcc no warning: each source of every target compiled
# once by gcc, syntax only, without the precompiled headers that the build below hands every file.
# It runs beside the build and the tests at the lowest priority: they come first, and it takes the
# cores they leave idle (the tests wait on timers and servers much of the time). Its verdict is
# read at the end.
check="$top/build-check"
CC=gcc CXX=g++ cmake -S "$top" -B "$check" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTERVO_TESTS=ON -DTERVO_BENCH=ON -DTERVO_PCH=OFF >/dev/null
check_start=$SECONDS
nice -n 19 python3 "$top/scripts/check-includes.py" "$check" "$jobs" >"$check/check.log" 2>&1 &
check_pid=$!
trap 'kill $check_pid 2>/dev/null || true; report' EXIT

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
    -DTERVO_SANITIZE=ON -DTERVO_FUZZ=ON -DTERVO_BENCH=ON -DTERVO_SHARED_LIBS=ON -DTERVO_PCH=ON -DTERVO_WERROR=ON \
    -DTERVO_LINKER="$linker" -DCMAKE_EXE_LINKER_FLAGS="$link_flags" -DCMAKE_SHARED_LINKER_FLAGS="$link_flags" >/dev/null
cmake --build "$build" -j "$jobs"
stage "build"

# The whole suite under C.UTF-8, and the test programs labelled locale (they read or write dates,
# times or numbers) again under Japanese and under German (day first, ',' decimals): each must read
# its texts back. Every language's entries are tests of one ctest run (cmake/Tervo.cmake,
# tervo_program_test), so the cores stay busy until the longest ones end. Each test program runs
# as one process (a long one as a few shards); a failure prints the program's output, which names
# every failed test. A program that fails is run once more before it counts: the leak checker's
# tracer now and then crashes at the exit of a program whose tests passed (its own fault, not the
# tests'); a real failure fails both times.
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 1800 --repeat until-pass:2)
stage "ctest (C, ja_JP, de_DE)"

# Each fuzz target on its seeds and a corpus of its own, as many at once as there are cores.
secs=${FUZZ_SECONDS:-6}
fuzz_one() {
  local f=$1 top=$2 build=$3 secs=$4
  local name; name=$(basename "$f")
  local corpus="$build/corpus/$name"; mkdir -p "$corpus"
  local seeds="$top/tests/fuzz/seeds/${name#fuzz_}"
  local args=("$corpus"); [ -d "$seeds" ] && args+=("$seeds")
  echo "fuzzing $name for ${secs}s"
  "$f" -max_total_time="$secs" -print_final_stats=0 "${args[@]}" 2>"$build/$name.log" \
    || { tail -50 "$build/$name.log"; echo "fuzz target $name found a fault"; return 1; }
}
export -f fuzz_one
find "$build/bin/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -perm -u+x | sort \
  | xargs -r -P "$jobs" -I{} bash -c 'fuzz_one "$@"' _ {} "$top" "$build" "$secs"
stage "fuzz"

if wait $check_pid; then check_ok=1; else check_ok=0; fi
cat "$check/check.log"
echo "the gcc include check took $((SECONDS - check_start)) s beside the other stages"
stage "gcc include check (rest)"
((check_ok))
