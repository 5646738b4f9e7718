#!/usr/bin/env bash
# Builds the program and starts it from its own folder, where its sounds and read-me lie.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
cd "$root/build/bin"
exec ./zelvora "$@"
