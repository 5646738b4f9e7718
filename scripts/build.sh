#!/usr/bin/env bash
# Builds into build/: `build.sh run` the program only, `build.sh test`
# everything with the tests, `build.sh quick` only what the quick tests run. Installs what is missing first (scripts/setup.sh).
# A build folder that is already configured is not configured again, except
# that the test build makes sure the tests are switched on. Safe to run again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-test}
"$root/scripts/setup.sh" "$([[ "$mode" == quick ]] && echo test || echo "$mode")"

configure=(cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVORA_WERROR=ON)
if [[ "$mode" == run ]]; then
  # The run list has no GoogleTest: a fresh build folder leaves the tests out.
  [[ -f "$root/build/CMakeCache.txt" ]] || "${configure[@]}" -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$root/build" -j"$(nproc)" --target zelvora
else
  if ! grep -qx 'BUILD_TESTING:BOOL=ON' "$root/build/CMakeCache.txt" 2>/dev/null ||
     ! grep -qx 'ZELVORA_WERROR:BOOL=ON' "$root/build/CMakeCache.txt" 2>/dev/null; then
    "${configure[@]}" -DBUILD_TESTING=ON >/dev/null
  fi
  if [[ "$mode" == quick ]]; then
    cmake --build "$root/build" -j"$(nproc)" --target quick
  else
    cmake --build "$root/build" -j"$(nproc)"
  fi
fi
