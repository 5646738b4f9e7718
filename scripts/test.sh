#!/usr/bin/env bash
# Builds everything, the page too, and runs every test. `test.sh quick` runs
# only the tests labelled quick (core, scenarios, store, sound units, desktop
# units) after building.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" test
if [[ "${1:-}" == quick ]]; then
  ctest --test-dir "$root/build" --output-on-failure --timeout 600 -j"$(nproc)" -L quick
  exit
fi
# The page and the WebAssembly runner, for the tests labelled web.
"$root/scripts/web.sh" --build-only
ctest --test-dir "$root/build" --output-on-failure --timeout 600 -j"$(nproc)"
# The sanitized build of the core, runner, store and sound reader, and the fuzz targets.
"$root/scripts/sanitize.sh"
