#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" test
ctest --test-dir "$root/build" --output-on-failure --timeout 600 -j"$(nproc)"
# The sanitized build of the core, runner, store and sound reader, and the fuzz targets.
"$root/scripts/sanitize.sh"
