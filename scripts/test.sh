#!/usr/bin/env bash
# Builds everything, the page too, and runs every test. `test.sh quick` builds
# only what the tests labelled quick run (core, scenarios, store, sound units,
# desktop units: the build target `quick`) and runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ "${1:-}" == quick ]]; then
  "$root/scripts/build.sh" quick
  ctest --test-dir "$root/build" --output-on-failure --timeout 600 -j"$(nproc)" -L quick
  exit
fi
"$root/scripts/build.sh" test
# The page and the WebAssembly runner, for the tests labelled web.
"$root/scripts/web.sh" --build-only
ctest --test-dir "$root/build" --output-on-failure --timeout 600 -j"$(nproc)"
# The sanitized build of the core, runner, store and sound reader, and the fuzz targets.
"$root/scripts/sanitize.sh"
