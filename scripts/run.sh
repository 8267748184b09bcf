#!/usr/bin/env bash
# Builds TERVO-P in Release and starts it; arguments are passed on (data files to open).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTERVO_TESTS=OFF >/dev/null
cmake --build "$top/build-release" --target TERVO-P tervo_lang_files
# Opening a recorder file from the file manager starts this build with it.
bash "$top/scripts/install-desktop.sh" "$top/build-release/bin/TERVO-P"
exec "$top/build-release/bin/TERVO-P" "$@"
