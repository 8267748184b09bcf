#!/usr/bin/env bash
# Builds the menu launcher kobrite in Release and starts it. An argument names the settings file
# (relative to the program folder, or absolute); without one it reads kobrite.dat beside the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTERVO_TESTS=OFF >/dev/null
cmake --build "$top/build-release" --target kobrite
args=()
if [ $# -gt 0 ]; then
  # A path given here is meant from where the command was typed.
  case "$1" in /*) args=("$1") ;; *) args=("$(pwd)/$1") ;; esac
fi
exec "$top/build-release/bin/kobrite" "${args[@]}"
